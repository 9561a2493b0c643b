// Conflict copies on the page: the copies a synced folder keeps when two
// machines changed one file at once, each shown beside its file (a
// message's under its card, a show's on the Show tab, schedule.txt's on the
// Schedule tab) with "Keep this one" and "Delete", and counted at the top
// of the Messages tab. Uses el(), api(), notice() and the tabs' loaders of
// app.js, which is loaded after this file.
'use strict';

let conflictCopies = [];  // GET /api/conflicts, as last read
let moreConflictCopies = false;  // the list stopped at its bound

async function loadConflictCopies() {
  const got = await api('GET', '/api/conflicts');
  conflictCopies = got.conflicts;
  moreConflictCopies = got.more;
  return conflictCopies;
}

function copiesOfFile(file) { return conflictCopies.filter((c) => c.file === file); }
function copiesOfMessage(name) { return conflictCopies.filter((c) => c.message === name); }

// When the copy was made, in words, from its name ("2027-01-01T10:15:00",
// the clock of the machine that kept it); else the copy's own file time.
function copyWhen(c) {
  const m = /^(\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)$/.exec(c.made || '');
  const d = m ? new Date(+m[1], +m[2] - 1, +m[3], +m[4], +m[5], +m[6]) : new Date(c.modifiedMs);
  return d.toLocaleString([], { dateStyle: 'long', timeStyle: 'short' });
}

// "the copy of HELLO from device ABCDEF1, January 1, 2027 at 10:15 AM":
// what each copy's buttons name, so that two copies' buttons differ.
function copyTitle(c) { return 'the copy of ' + fileWords(c) + ' from device ' + c.device + ', ' + copyWhen(c); }
function fileWords(c) { return c.kind === 'message' ? c.message : c.file; }

// "Keep this one" and "Delete" for one copy; after either, the tab shows
// the folder as it is now (`reload`).
function copyButtons(c, reload) {
  return el('div', { class: 'card-buttons' },
    el('button', { type: 'button', class: 'primary', textContent: 'Keep this one', ariaLabel: 'Keep this one: ' + copyTitle(c),
      on: { click: () => settleCopy(c, true, reload) } }),
    el('button', { type: 'button', class: 'danger', textContent: 'Delete', ariaLabel: 'Delete ' + copyTitle(c),
      on: { click: () => settleCopy(c, false, reload) } }));
}

async function settleCopy(c, keep, reload) {
  const what = fileWords(c);
  const question = !keep ? 'Delete ' + copyTitle(c) + '? Its change is gone for good.'
    : c.fileExists ? 'Replace ' + what + ' with ' + copyTitle(c) + '? The ' + what + ' there now is gone for good.'
      : 'Bring ' + what + ' back as ' + copyTitle(c) + ' holds it?';
  if (!confirm(question)) return;
  try {
    // The file as the page showed it: one changed meanwhile is not replaced.
    if (keep) await api('POST', '/api/conflicts/keep', { copy: c.copy, replaces: c.fileVersion });
    else await api('DELETE', '/api/conflicts/' + encodeURIComponent(c.copy));
    notice(keep ? what + ' is now the copy from device ' + c.device : 'The copy of ' + what + ' from device ' + c.device + ' is deleted');
  } catch (e) {
    fail(e.status === 409 ? new Error(e.message + ': here it is as it is now') : e);
  }
  await reload(c, keep).catch(fail);
}

// What a copy holds (GET /api/conflicts/COPY), or null with the reason shown.
async function copyHolds(c, into) {
  try {
    return await api('GET', '/api/conflicts/' + encodeURIComponent(c.copy));
  } catch (e) {
    into.replaceChildren(el('span', { class: 'error', textContent: 'The copy cannot be read: ' + e.message }));
    return null;
  }
}

// --- messages ------------------------------------------------------------------

// A message's copies, right under its card: each one's picture, first
// line, device and time, and its buttons.
function messageCopies(name, reload) {
  const copies = copiesOfMessage(name);
  if (!copies.length) return null;
  return el('div', { class: 'copies', role: 'group', ariaLabel: 'Conflict copies of ' + name, tabIndex: -1, dataset: { copiesOf: name } },
    el('p', { class: 'warning', textContent: (copies.length === 1 ? 'A conflict copy' : copies.length + ' conflict copies') +
      ': another machine changed ' + name + ' at the same time.' }),
    el('ul', { class: 'copy-list' }, copies.map((c) => {
      const img = el('img', { class: 'thumb copy-thumb', alt: 'The picture of ' + copyTitle(c) });
      watchStill(img, () => '/api/conflicts/' + encodeURIComponent(c.copy) + '/thumbnail.png?v=' + c.bytes + '-' + c.modifiedMs,
        'the copy', null);
      const first = el('p', { class: 'muted copy-line' });
      copyHolds(c, first).then((h) => {
        if (h) first.textContent = h.firstLine === undefined ? 'No text' : 'First line: ' + h.firstLine;
      });
      return el('li', { class: 'copy', dataset: { copy: c.copy } }, img,
        el('div', {},
          el('p', { class: 'copy-from', textContent: 'From device ' + c.device + ', ' + copyWhen(c) }),
          first, copyButtons(c, reload)));
    })));
}

// Copies whose message is not here (deleted on one machine, changed on
// another): a card of their own, so they are seen and can be kept.
function orphanCards(listed, reload) {
  const names = [...new Set(conflictCopies.filter((c) => c.kind === 'message' && !listed.includes(c.message)).map((c) => c.message))];
  return names.map((name) => el('li', { class: 'card orphan', dataset: { name } },
    el('div', { class: 'card-body' },
      el('strong', { textContent: name }),
      el('span', { class: 'error', textContent: ' is not here: only its conflict copies are' }),
      messageCopies(name, reload))));
}

// The count at the top of the Messages tab, with a link to each file.
function renderConflictSummary() {
  const box = $('conflicts-summary');
  box.hidden = !conflictCopies.length;
  if (!conflictCopies.length) { box.replaceChildren(); return; }
  const files = [...new Map(conflictCopies.map((c) => [c.file, c])).values()];
  const links = files.map((c) => {
    if (c.kind === 'show') return el('a', { href: '#/show', textContent: 'the show ' + c.file });
    if (c.kind === 'schedule') return el('a', { href: '#/schedule', textContent: 'the schedule' });
    return el('a', { href: '#/messages', textContent: c.message, on: { click: (ev) => { ev.preventDefault(); seeCopies(c.message); } } });
  });
  const count = moreConflictCopies ? 'More than ' + conflictCopies.length + ' conflict copies (these first; settle them to see the rest)'
    : conflictCopies.length === 1 ? '1 conflict copy' : conflictCopies.length + ' conflict copies';
  box.replaceChildren(count + ': see ',
    ...links.flatMap((a, i) => (i ? [', ', a] : [a])), '.');
}

function seeCopies(name) {
  const at = document.querySelector('#message-list [data-copies-of="' + CSS.escape(name) + '"]');
  if (!at) return;
  $('message-filter').value = '';
  filterMessages();
  at.scrollIntoView({ block: 'center' });
  at.focus({ preventScroll: true });
}

// --- the show ------------------------------------------------------------------

function showWords(s) {
  const repeat = s.repeat === 'timed' ? 'for ' + s.hours + ' h ' + s.minutes + ' min'
    : s.repeat === 'counted' ? s.times + (s.times === 1 ? ' message' : ' messages') : 'continuous';
  return (s.order === 'random' ? 'random order' : "in the list's order") + ', ' + repeat;
}

// A show's messages in order, each marked when the other side lacks it.
function showList(label, messages, other) {
  return el('div', {}, el('h4', { textContent: label }),
    messages.length ? el('ol', { class: 'copy-show' }, messages.map((n) => el('li', { class: other.includes(n) ? '' : 'changed' }, n,
      other.includes(n) ? null : el('span', { class: 'warning', textContent: ' (only here)' }))))
      : el('p', { class: 'muted', textContent: 'no messages' }));
}

// Every show file's copies, each against the show as it is now.
async function renderShowConflicts(reload) {
  const box = $('show-conflicts');
  const copies = conflictCopies.filter((c) => c.kind === 'show');
  box.hidden = !copies.length;
  box.replaceChildren(...copies.map((c) => {
    const grid = el('div', { class: 'show-grid' }, el('p', { class: 'muted', textContent: 'Reading the copy…' }));
    fillShowCopy(c, grid);
    return el('section', { class: 'copy', dataset: { copy: c.copy }, ariaLabel: 'Conflict copy of ' + c.file },
      el('h3', { textContent: c.file + ': a conflict copy from device ' + c.device + ', ' + copyWhen(c) }), grid, copyButtons(c, reload));
  }));
}

async function fillShowCopy(c, grid) {
  const holds = await copyHolds(c, grid);
  if (!holds) return;
  let now = null;
  if (c.fileExists) now = await api('GET', '/api/shows/' + encodeURIComponent(c.file)).catch(() => null);
  const copy = holds.show;
  grid.replaceChildren(
    now ? el('div', {}, showList('Now in ' + c.file, now.messages, copy.messages), el('p', { class: 'muted', textContent: showWords(now) }))
      : el('p', { class: 'error', textContent: c.fileExists ? c.file + ' cannot be read' : c.file + ' is not here: keeping the copy brings it back' }),
    el('div', {}, showList('In the copy', copy.messages, now ? now.messages : []), el('p', { class: 'muted', textContent: showWords(copy) })));
}

// --- the schedule --------------------------------------------------------------

// schedule.txt's copies, each beside the text as it is now.
function renderScheduleConflicts(current, reload) {
  const box = $('schedule-conflicts');
  const copies = copiesOfFile('schedule.txt');
  box.hidden = !copies.length;
  box.replaceChildren(...copies.map((c) => {
    const theirs = el('pre', { class: 'copy-text', textContent: 'Reading the copy…' });
    copyHolds(c, theirs).then((h) => { if (h) theirs.textContent = h.schedule.text || '(empty)'; });
    return el('section', { class: 'copy', dataset: { copy: c.copy }, ariaLabel: 'Conflict copy of schedule.txt' },
      el('h3', { textContent: 'schedule.txt: a conflict copy from device ' + c.device + ', ' + copyWhen(c) }),
      el('div', { class: 'show-grid' },
        el('div', {}, el('h4', { textContent: 'schedule.txt now' }),
          el('pre', { class: 'copy-text', textContent: c.fileExists ? current || '(empty)' : '(no schedule.txt)' })),
        el('div', {}, el('h4', { textContent: 'In the copy' }), theirs)),
      copyButtons(c, reload));
  }));
}
