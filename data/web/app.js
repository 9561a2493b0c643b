// The Glowtype page: messages, the editor, the show, the schedule and what
// the sign shows now, over the JSON API of glowtype-web. No framework and
// no build step: the DOM is built with the small helper el().
'use strict';

// The program's own words for its values, from GET /api/vocabulary
// (loadVocabulary, before anything is shown).
let COLOR_NAMES = [];
let JUSTIFY = {};
let SPEED = {};
let FONTS = {};
let INTERMISSIONS = {};
let DAYS = [];
let NAME_RULE = /^$/;
let NAME_TEXT = '';
const HEIGHT = { 1: 'Normal', 2: 'Double' };
const TITLE = { none: 'Not a title', top: 'Top title', bottom: 'Bottom title' };
const KINDS = { text: 'Text', pause: 'Pause', clear: 'Clear screen', effect: 'Effect', wipe: 'Wipe',
  fadeIn: 'Fade in', fadeOut: 'Fade out', command: 'Command' };
const EFFECTS = { 1: 'Random', 2: 'Lines', 3: 'Circles', 4: 'Boxes', 5: 'Fill Box', 6: 'Combo', 7: 'Twister' };
const WIPES = { A: 'Left to right & back', B: 'Top left to bottom right', C: 'Box center to edges & back',
  D: 'Colored lines edge to edge', E: 'Random boxes', F: 'Spiral center to edges', G: 'Center to left & right' };

const state = {
  token: '',
  messages: [],
  shows: [],
  editor: { name: '', master: null, lines: [] },
  chosen: [],
  // What the loaded show file holds for the ways of repeating it does not
  // use (0 for a new show): kept as the program keeps it.
  showKept: { hours: 0, minutes: 0, times: 0 },
  rules: [],
  schedule: { version: '', exists: false, drop: [] },
  ignored: [],  // lines of schedule.txt the sign ignores: {line, reason, text}
};

// --- small helpers ---------------------------------------------------------

function $(id) { return document.getElementById(id); }

function el(tag, props = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(props)) {
    if (k === 'class') e.className = v;
    else if (k === 'on') for (const [ev, f] of Object.entries(v)) e.addEventListener(ev, f);
    else if (k === 'dataset') Object.assign(e.dataset, v);
    else if (v !== undefined && v !== null && v !== false) e[k] = v;
  }
  for (const c of children.flat()) if (c !== null && c !== undefined) e.append(c);
  return e;
}

function options(table, selected) {
  return Object.entries(table).map(([v, label]) => el('option', { value: v, textContent: label, selected: String(v) === String(selected) }));
}

let noticeTimer = 0;
function notice(text, isError = false) {
  const n = $('notice');
  n.textContent = text;
  n.className = isError ? 'error' : 'ok';
  n.hidden = false;
  clearTimeout(noticeTimer);
  noticeTimer = setTimeout(() => { n.hidden = true; }, isError ? 8000 : 3000);
}

class ApiError extends Error {
  constructor(status, reason, body) { super(reason); this.status = status; this.body = body; }
}

// Every request carries the session's token; changes also need the page's
// own origin, which the browser sends.
async function api(method, path, body, kind = 'json') {
  const init = { method, headers: { 'X-Glowtype-Token': state.token }, credentials: 'same-origin' };
  if (body !== undefined) {
    if (body instanceof ArrayBuffer) {
      init.body = body;
      init.headers['Content-Type'] = 'application/octet-stream';
    } else {
      init.body = JSON.stringify(body);
      init.headers['Content-Type'] = 'application/json';
    }
  }
  const res = await fetch(path, init);
  if (!res.ok) {
    let reason = res.statusText, data = null;
    try { data = await res.json(); reason = data.error || reason; } catch (e) { /* not JSON */ }
    if (res.status === 401) showLogin();
    throw new ApiError(res.status, reason, data);
  }
  if (kind === 'blob') return res.blob();
  // A still picture and what it warns of.
  if (kind === 'still') return { blob: await res.blob(), warning: res.headers.get('X-Glowtype-Warning') || '' };
  if (kind === 'buffer') return res.arrayBuffer();
  return res.json();
}

function fail(e) { notice(e.message || String(e), true); }

// --- tabs and login ----------------------------------------------------------

const TAB_NAMES = ['messages', 'editor', 'show', 'schedule', 'now'];

function showTab(name) {
  for (const b of document.querySelectorAll('#tabs button')) {
    const on = b.dataset.tab === name;
    b.classList.toggle('active', on);
    b.setAttribute('aria-selected', String(on));
    b.tabIndex = on ? 0 : -1;
  }
  for (const s of document.querySelectorAll('.tab')) s.hidden = s.id !== 'tab-' + name;
  if (name === 'messages') loadMessages().catch(fail);
  if (name === 'show') enterShow().catch(fail);
  if (name === 'schedule') loadSchedule().catch(fail);
  if (name === 'now') refreshStatus();
  if (name === 'editor' && !state.editor.master) firstMessage().catch(fail);
}

function showLogin() {
  $('login').hidden = false;
  document.querySelector('main').hidden = true;
  $('password').focus();
}

async function loadVocabulary() {
  const v = await api('GET', '/api/vocabulary');
  COLOR_NAMES = v.colors;
  JUSTIFY = v.justify;
  SPEED = v.speed;
  FONTS = v.fonts;
  INTERMISSIONS = v.intermissions;
  DAYS = v.days;
  NAME_RULE = new RegExp(v.nameRule.pattern);
  NAME_TEXT = v.nameRule.text;
  // The intermissions never change, so the select holds them before a show
  // sets its value.
  $('intermission').replaceChildren(...options(INTERMISSIONS, 1));
}

async function start() {
  await loadVocabulary();
  const s = await api('GET', '/api/session');
  if (!s.loggedIn) { showLogin(); return; }
  state.token = s.token;
  $('logout').hidden = !s.passwordRequired;
  $('login').hidden = true;
  document.querySelector('main').hidden = false;
  await route();
}

// --- addresses -------------------------------------------------------------------
// Each tab has its own address (#/messages, #/editor/NAME, #/show,
// #/schedule, #/now), so that Back and a reload keep the user's place.

function tabAddress(name) {
  if (name === 'editor' && state.editor.loadedAs) return '#/editor/' + encodeURIComponent(state.editor.loadedAs);
  return '#/' + name;
}

// Goes to an address; the hashchange that follows shows it.
function go(address) {
  if (location.hash === address) route().catch(fail);
  else location.hash = address;
}

let shownAddress = '';
let afterRoute = null;  // what is done once the address is shown (the focus after New or Edit)
async function route() {
  const parts = location.hash.replace(/^#\/?/, '').split('/');
  const name = TAB_NAMES.includes(parts[0]) ? parts[0] : 'messages';
  if (name === 'editor' && parts[1]) {
    let opened = true;
    try {
      const message = decodeURIComponent(parts[1]).toUpperCase();
      if (state.editor.loadedAs !== message) opened = await openEditor(message);
    } catch (e) {
      // An address of a message that is gone: the list, and why.
      fail(e);
      history.replaceState(null, '', '#/messages');
      shownAddress = '#/messages';
      showTab('messages');
      return;
    }
    if (!opened) {
      // The user kept the unsaved lines: the address goes back to them.
      history.replaceState(null, '', shownAddress || tabAddress('editor'));
      return;
    }
  }
  shownAddress = location.hash;
  showTab(name);
  const then = afterRoute;
  afterRoute = null;
  if (then) then();
}
window.addEventListener('hashchange', () => route().catch(fail));

$('login-form').addEventListener('submit', async (ev) => {
  ev.preventDefault();
  try {
    const s = await api('POST', '/api/login', { password: $('password').value });
    $('password').value = '';
    $('login-error').textContent = '';
    state.token = s.token;
    $('logout').hidden = false;
    $('login').hidden = true;
    document.querySelector('main').hidden = false;
    await route();
  } catch (e) {
    $('login-error').textContent = e.message;
  }
});

// Only with a password: without one the page would open a new session at once.
$('logout').addEventListener('click', async () => {
  try {
    await api('POST', '/api/logout');
    state.token = '';
    $('logout').hidden = true;
    showLogin();
  } catch (e) { fail(e); }
});

for (const b of document.querySelectorAll('#tabs button')) b.addEventListener('click', () => go(tabAddress(b.dataset.tab)));

// The tabs are one Tab stop; the arrows, Home and End move between them.
$('tabs').addEventListener('keydown', (ev) => {
  const tabs = [...document.querySelectorAll('#tabs [role=tab]')];
  const at = tabs.indexOf(document.activeElement);
  if (at < 0) return;
  const to = { ArrowRight: at + 1, ArrowLeft: at - 1, Home: 0, End: tabs.length - 1 }[ev.key];
  if (to === undefined) return;
  ev.preventDefault();
  const next = tabs[(to + tabs.length) % tabs.length];
  next.focus();
  go(tabAddress(next.dataset.tab));
});

// --- messages ------------------------------------------------------------------

function thumbUrl(m) { return '/api/messages/' + encodeURIComponent(m.name) + '/thumbnail.png?v=' + m.bytes + '-' + Date.now(); }

const WARNINGS = { 'last-lines-cleared': 'the last lines are cleared as soon as they are drawn: add a PAUSE after them' };

// A card's still picture is fetched when the card comes into view, with
// what the server warns of about it.
const thumbObserver = 'IntersectionObserver' in window ? new IntersectionObserver((entries) => {
  for (const e of entries) if (e.isIntersecting) { thumbObserver.unobserve(e.target); e.target.loadStill(); }
}, { rootMargin: '200px' }) : null;

// url: where the picture is, asked anew at each load; name: what it is of;
// warn: where its warning goes (null: nowhere).
function watchStill(img, url, name, warn) {
  img.loadStill = async () => {
    try {
      const still = await api('GET', url(), undefined, 'still');
      if (img.dataset.still) URL.revokeObjectURL(img.dataset.still);
      img.dataset.still = URL.createObjectURL(still.blob);
      img.src = img.dataset.still;
      if (warn) {
        warn.textContent = WARNINGS[still.warning] || '';
        warn.hidden = !warn.textContent;
      }
    } catch (e) { img.alt = name + ': no picture (' + e.message + ')'; }
  };
  if (thumbObserver) thumbObserver.observe(img); else img.loadStill();
}

// Several loads may be in flight (the first one at start, one after an
// upload); only the one asked for last may draw, so an older answer never
// takes a new message off the list again.
let messagesAsked = 0;
async function loadMessages() {
  const asked = ++messagesAsked;
  // Each message's conflict copies go under its card.
  const [messages] = await Promise.all([api('GET', '/api/messages'), loadConflictCopies()]);
  if (asked !== messagesAsked) return;
  state.messages = messages;
  const list = $('message-list');
  list.replaceChildren(...state.messages.map(messageCard), ...orphanCards(state.messages.map((m) => m.name), loadMessages));
  if (!list.children.length) list.append(el('li', { class: 'empty', textContent: 'No messages yet: upload one or write a new one.' }));
  renderConflictSummary();
  filterMessages();
}

// The filter box: only the messages whose name holds what is typed.
function filterMessages() {
  const want = $('message-filter').value.trim().toUpperCase();
  let shown = 0;
  for (const li of $('message-list').querySelectorAll('li.card')) {
    li.hidden = !!want && !li.dataset.name.includes(want);
    if (!li.hidden && !li.classList.contains('orphan')) ++shown;
  }
  $('filter-count').textContent = want ? shown + ' of ' + state.messages.length + ' messages' : '';
}
$('message-filter').addEventListener('input', filterMessages);

// The compact list: one row a message, no pictures; kept for the next visit.
function setCompact(on) {
  $('compact').checked = on;
  $('message-list').classList.toggle('compact', on);
  try { localStorage.setItem('glowtype-compact', on ? '1' : ''); } catch (e) { /* private mode */ }
}
$('compact').addEventListener('change', (ev) => setCompact(ev.target.checked));
try { setCompact(localStorage.getItem('glowtype-compact') === '1'); } catch (e) { /* private mode */ }

function messageCard(m) {
  const img = el('img', { class: 'thumb', alt: m.name });
  const warn = el('p', { class: 'warning', hidden: true });
  watchStill(img, () => thumbUrl(m), m.name, warn);
  return el('li', { class: 'card', dataset: { name: m.name } },
    img,
    el('div', { class: 'card-body' },
      el('strong', { textContent: m.name }),
      m.error ? el('span', { class: 'error', textContent: ' ' + m.error })
        : el('span', { class: 'muted', textContent: ' ' + m.lines + (m.lines === 1 ? ' line' : ' lines') }),
      warn,
      el('div', { class: 'card-buttons' },
        el('button', { textContent: 'Edit', ariaLabel: 'Edit ' + m.name, on: { click: () => editMessage(m.name).catch(fail) } }),
        el('button', { textContent: 'Play', ariaLabel: 'Play ' + m.name, title: 'The message as it plays (animated)', on: { click: (ev) => animate(img, m, ev.target) } }),
        el('a', { class: 'button', textContent: 'Download', ariaLabel: 'Download ' + m.name, href: '/api/messages/' + encodeURIComponent(m.name) + '/raw', download: m.name + '.MES' }),
        el('button', { textContent: 'Duplicate', ariaLabel: 'Duplicate ' + m.name, on: { click: () => duplicate(m.name).catch(fail) } }),
        el('button', { class: 'danger', textContent: 'Delete', ariaLabel: 'Delete ' + m.name, on: { click: () => removeMessage(m.name).catch(fail) } })),
      messageCopies(m.name, loadMessages)));
}

// The animated preview on demand; the button brings the still back.
function animate(img, m, button) {
  if (button.textContent === 'Play') {
    button.textContent = 'Making…';
    button.disabled = true;
    // Fetched, not linked, so that the page can say where a long
    // message's preview stops.
    fetch('/api/messages/' + encodeURIComponent(m.name) + '/preview.gif?v=' + m.bytes + '-' + Date.now(),
          { credentials: 'same-origin' })
      .then(async (res) => {
        if (!res.ok) throw new Error('no preview');
        const cut = res.headers.get('X-Glowtype-Cut');
        img.src = URL.createObjectURL(await res.blob());
        button.textContent = 'Still';
        button.disabled = false;
        if (cut) notice(m.name + ': ' + cut);
      })
      .catch(() => { button.textContent = 'Play'; button.disabled = false; notice(m.name + ': no preview', true); });
  } else {
    button.textContent = 'Play';
    if (img.src.startsWith('blob:') && img.src !== img.dataset.still) URL.revokeObjectURL(img.src);
    img.src = img.dataset.still || '';
  }
}

function askName(question, fallback = '') {
  const name = (prompt(question, fallback) || '').trim();
  if (!name) return null;
  if (!NAME_RULE.test(name)) { notice('A name is ' + NAME_TEXT, true); return null; }
  return name.toUpperCase();
}

function exists(name) { return state.messages.some((m) => m.name === name.toUpperCase()); }

async function duplicate(name) {
  const to = askName('Duplicate ' + name + ' as:');
  if (!to) return;
  if (exists(to) && !confirm(to + ' exists. Replace it?')) return;
  const bytes = await api('GET', '/api/messages/' + encodeURIComponent(name) + '/raw', undefined, 'buffer');
  await api('PUT', '/api/messages/' + encodeURIComponent(to) + '/raw', bytes);
  notice(name + ' duplicated as ' + to);
  await loadMessages();
}

async function removeMessage(name) {
  if (!confirm('Delete the message ' + name + '?')) return;
  await api('DELETE', '/api/messages/' + encodeURIComponent(name));
  notice(name + ' deleted');
  await loadMessages();
}

// The player's own reader decides whether a file is a message.
// One file's upload with its progress: XMLHttpRequest, as fetch cannot
// tell how much of a body has gone. Resolves with the answer, rejects with
// an ApiError carrying the server's reason.
function putWithProgress(path, body, onProgress) {
  return new Promise((resolve, reject) => {
    const xhr = new XMLHttpRequest();
    xhr.open('PUT', path);
    xhr.setRequestHeader('X-Glowtype-Token', state.token);
    xhr.setRequestHeader('Content-Type', 'application/octet-stream');
    xhr.upload.onprogress = (ev) => { if (ev.lengthComputable) onProgress(ev.loaded / ev.total); };
    xhr.onerror = () => reject(new ApiError(0, 'the connection failed', null));
    xhr.onload = () => {
      let data = null;
      try { data = JSON.parse(xhr.responseText); } catch (e) { /* not JSON */ }
      if (xhr.status >= 200 && xhr.status < 300) { resolve(data); return; }
      if (xhr.status === 401) showLogin();
      reject(new ApiError(xhr.status, (data && data.error) || xhr.statusText || 'the upload failed', data));
    };
    xhr.send(body);
  });
}

// Each file gets a row with its progress and its own result; the player's
// own reader decides whether a file is a message.
async function upload(files) {
  const rows = $('uploads');
  rows.hidden = false;
  const queue = files.map((file) => {
    const bar = el('progress', { max: 1, value: 0, ariaLabel: file.name + ': sent' });
    const result = el('span', { class: 'upload-result', textContent: 'waiting' });
    rows.append(el('li', { dataset: { file: file.name } }, el('strong', { textContent: file.name }), ' ', bar, ' ', result));
    return { file, bar, result };
  });
  for (const { file, bar, result } of queue) {
    const name = file.name.replace(/\.mes$/i, '');
    const refuse = (reason) => { result.textContent = reason; result.className = 'upload-result error'; bar.hidden = true; };
    if (!NAME_RULE.test(name)) { refuse('the name must be ' + NAME_TEXT); continue; }
    if (exists(name) && !confirm(name.toUpperCase() + ' exists. Replace it?')) { refuse('not replaced'); continue; }
    result.textContent = 'sending…';
    try {
      await putWithProgress('/api/messages/' + encodeURIComponent(name) + '/raw', await file.arrayBuffer(), (f) => { bar.value = f; });
      bar.value = 1;
      result.textContent = 'uploaded as ' + name.toUpperCase();
      result.className = 'upload-result ok';
      notice(name.toUpperCase() + ' uploaded');
    } catch (e) {
      refuse(e.message);
    }
  }
  await loadMessages();
}

$('upload-button').addEventListener('click', () => $('upload').click());
$('upload').addEventListener('change', (ev) => { upload([...ev.target.files]).catch(fail); ev.target.value = ''; });
const drop = $('drop');
drop.addEventListener('dragover', (ev) => { ev.preventDefault(); drop.classList.add('over'); });
drop.addEventListener('dragleave', () => drop.classList.remove('over'));
drop.addEventListener('drop', (ev) => {
  ev.preventDefault();
  drop.classList.remove('over');
  upload([...ev.dataTransfer.files]).catch(fail);
});
$('new-message').addEventListener('click', () => newMessage().catch(fail));

// --- editor --------------------------------------------------------------------

function newLine(master) {
  return { kind: 'text', text: '', justify: master.justify, textColor: master.textColor, screenColor: master.screenColor,
    speed: master.speed, font: master.font, height: 1, underline: false, blink: false, title: 'none' };
}

// The editor's lines and master format as last loaded or saved, to tell
// whether leaving them loses anything.
let editorKept = '';
function editorChanged() { return state.editor.master !== null && JSON.stringify(editorMessage()) !== editorKept; }

function setEditor(editor) {
  state.editor = editor;
  editorKept = JSON.stringify(editorMessage());
  renderEditor();
}

// As the program's editor asks before it leaves a message: unsaved lines
// are only dropped when the user says so.
function mayDropEdits() {
  return !editorChanged() ||
    confirm((state.editor.name ? state.editor.name.toUpperCase() : 'The new message') + ' has changes that are not saved. Drop them?');
}

function emptyMessage(master) { return { name: '', master, lines: [newLine(master)] }; }

// The first line's first control, where the user starts typing.
function focusFirstLine() {
  const line = document.querySelector('#lines .line');
  const first = line && (line.querySelector('.line-text') || line.querySelector('.line-kind'));
  if (first) first.focus();
}

async function newMessage() {
  if (!mayDropEdits()) return;
  setEditor(emptyMessage(await api('GET', '/api/master')));
  afterRoute = focusFirstLine;
  go('#/editor');
}

// Opened with no message, the editor starts a new one, as New message
// does (unless a message came meanwhile).
async function firstMessage() {
  const master = await api('GET', '/api/master');
  if (!state.editor.master) setEditor(emptyMessage(master));
}

// Loads a message into the editor; false when the user keeps the unsaved
// lines instead.
async function openEditor(name) {
  if (!mayDropEdits()) return false;
  const m = await api('GET', '/api/messages/' + encodeURIComponent(name));
  if (!m.lines.length) m.lines.push(newLine(m.master));
  setEditor({ name, loadedAs: name.toUpperCase(), master: m.master, lines: m.lines });
  return true;
}

async function editMessage(name) {
  if (!(await openEditor(name))) return;
  afterRoute = focusFirstLine;
  go(tabAddress('editor'));
}

// The browser's own question when the page is left or reloaded.
window.addEventListener('beforeunload', (ev) => {
  if (editorChanged()) { ev.preventDefault(); ev.returnValue = ''; }
});

// Colour swatches: one radio group, one Tab stop, the arrows move the
// choice; the text colour can never be the screen colour. `key` names the
// group, so that the choice keeps the focus when the line is drawn again.
function swatches(selected, other, onPick, label, key) {
  const pick = (c, focus) => {
    onPick(c);
    if (focus) {
      const now = document.querySelector('.swatches[data-key="' + key + '"] [aria-checked="true"]');
      if (now) now.focus();
    }
  };
  const group = el('div', { class: 'swatches', role: 'radiogroup', ariaLabel: label, dataset: { key },
    on: { keydown: (ev) => {
      const by = { ArrowRight: 1, ArrowDown: 1, ArrowLeft: -1, ArrowUp: -1 }[ev.key];
      if (!by) return;
      ev.preventDefault();
      let c = selected;
      do { c = (c + by + 16) % 16; } while (c === other);
      pick(c, true);
    } } },
    COLOR_NAMES.map((n, c) => el('button', {
      type: 'button', role: 'radio', class: 'swatch c' + c + (c === selected ? ' on' : ''), title: n, ariaLabel: n,
      tabIndex: c === selected ? 0 : -1, disabled: c === other, dataset: { color: c },
      on: { click: () => pick(c, true) },
    })));
  for (const b of group.children) b.setAttribute('aria-checked', String(Number(b.dataset.color) === selected));
  return group;
}

function field(label, control) { return el('label', { class: 'field' }, label + ' ', control); }

function select(table, value, onChange, cls) {
  return el('select', { class: cls, on: { change: (ev) => onChange(ev.target.value) } }, options(table, value));
}

function number(value, min, max, onChange, cls) {
  return el('input', { type: 'number', class: cls, value, min, max, on: { input: (ev) => onChange(Number(ev.target.value)) } });
}

function renderMaster() {
  const m = state.editor.master;
  $('master-justify').replaceChildren(...options(JUSTIFY, m.justify));
  $('master-speed').replaceChildren(...options(SPEED, m.speed));
  $('master-font').replaceChildren(...options(FONTS, m.font));
  $('master-text').replaceChildren(swatches(m.textColor, m.screenColor, (c) => setMaster('textColor', c), 'Master text colour', 'master-text'));
  $('master-screen').replaceChildren(swatches(m.screenColor, m.textColor, (c) => setMaster('screenColor', c), 'Master screen colour', 'master-screen'));
}

// A master format change goes to every text line, as the editor's master
// format screen applies it (a line whose colours would become equal keeps
// its own).
// A master value, applied to the lines by the editor's own rule on the
// server (the font changes the master format alone).
async function setMaster(key, value) {
  try {
    const m = await api('POST', '/api/master-apply',
      { master: state.editor.master, lines: state.editor.lines, item: key, value });
    state.editor.master = m.master;
    state.editor.lines = m.lines;
  } catch (e) { fail(e); }
  renderEditor();
}

$('master-justify').addEventListener('change', (ev) => setMaster('justify', Number(ev.target.value)));
$('master-speed').addEventListener('change', (ev) => setMaster('speed', Number(ev.target.value)));
$('master-font').addEventListener('change', (ev) => setMaster('font', Number(ev.target.value)));

// Draws a list again keeping the scroll and the focus: on the control of
// the same kind (data-act, else its first class) in item `at` (the item the
// focus was in, unless the caller moved it).
function keepPlace(list, draw, at) {
  const y = window.scrollY;
  const a = document.activeElement;
  const item = a && a !== document.body && a.closest ? a.closest('#' + list.id + ' > li') : null;
  const key = item && (a.dataset.act ? '[data-act="' + a.dataset.act + '"]' : a.classList.length ? '.' + a.classList[0] : a.tagName);
  const was = item ? [...list.children].indexOf(item) : -1;
  draw();
  const target = key && list.children[at ?? was];
  const control = target && target.querySelector(key);
  if (control) control.focus({ preventScroll: true });
  window.scrollTo(0, y);
}

function renderEditor(focusLine) {
  $('message-name').value = state.editor.name;
  renderMaster();
  keepPlace($('lines'), () => $('lines').replaceChildren(...state.editor.lines.map(renderLine)), focusLine);
  updateThumb();
}

// Drag to reorder: an item is taken by its handle and dropped before or
// after another (by which half of it the pointer is over); move(from, to)
// puts item `from` at place `to` and draws the list again.
let dragged = null;  // {list, from}
function draggable(li, list, i, move) {
  const handle = el('span', { class: 'drag-handle', textContent: '⠿', title: 'Drag to move', ariaHidden: 'true',
    on: { mousedown: () => { li.draggable = true; }, touchstart: () => { li.draggable = true; } } });
  li.addEventListener('dragstart', (ev) => {
    dragged = { list, from: i };
    ev.dataTransfer.effectAllowed = 'move';
    ev.dataTransfer.setData('text/plain', String(i));
    li.classList.add('dragging');
  });
  li.addEventListener('dragend', () => { li.draggable = false; li.classList.remove('dragging'); dragged = null; });
  const after = (ev) => { const r = li.getBoundingClientRect(); return ev.clientY > r.top + r.height / 2; };
  li.addEventListener('dragover', (ev) => {
    if (!dragged || dragged.list !== list) return;
    ev.preventDefault();
    li.classList.toggle('drop-after', after(ev));
    li.classList.toggle('drop-before', !after(ev));
  });
  li.addEventListener('dragleave', () => li.classList.remove('drop-after', 'drop-before'));
  li.addEventListener('drop', (ev) => {
    if (!dragged || dragged.list !== list) return;
    ev.preventDefault();
    li.classList.remove('drop-after', 'drop-before');
    const from = dragged.from;
    let to = i + (after(ev) ? 1 : 0);
    if (from < to) --to;
    dragged = null;
    if (from !== to) move(from, to);
  });
  return handle;
}

function moveItem(items, from, to) {
  const [item] = items.splice(from, 1);
  items.splice(to, 0, item);
}

function changed(line, key, value, rerender = false) {
  line[key] = value;
  if (rerender) renderEditor(); else updateThumb();
}

function lineBody(line, li, n) {
  const rerow = () => { li.replaceWith(renderLine(line, state.editor.lines.indexOf(line))); updateThumb(); };
  switch (line.kind) {
    case 'text':
      return [
        el('input', { class: 'line-text', value: line.text, maxLength: 20, placeholder: 'Text (up to 20)', spellcheck: false,
          on: { input: (ev) => changed(line, 'text', ev.target.value) } }),
        el('div', { class: 'fields' },
          field('Justify', select(JUSTIFY, line.justify, (v) => changed(line, 'justify', Number(v)), 'line-justify')),
          field('Speed', select(SPEED, line.speed, (v) => changed(line, 'speed', Number(v)))),
          field('Font', select(FONTS, line.font, (v) => changed(line, 'font', Number(v)), 'line-font')),
          field('Size', select(HEIGHT, line.height, (v) => changed(line, 'height', Number(v)))),
          field('Title', select(TITLE, line.title, (v) => changed(line, 'title', v))),
          el('label', { class: 'field' }, el('input', { type: 'checkbox', checked: line.underline, on: { change: (ev) => changed(line, 'underline', ev.target.checked) } }), ' Underline'),
          el('label', { class: 'field' }, el('input', { type: 'checkbox', checked: line.blink, on: { change: (ev) => changed(line, 'blink', ev.target.checked) } }), ' Blink')),
        el('div', { class: 'colors' },
          el('div', { class: 'text-colors' }, 'Text ', swatches(line.textColor, line.screenColor, (c) => { line.textColor = c; rerow(); },
            'Line ' + n + ': text colour', 'text-' + n)),
          el('div', { class: 'screen-colors' }, 'Screen ', swatches(line.screenColor, line.textColor, (c) => { line.screenColor = c; rerow(); },
            'Line ' + n + ': screen colour', 'screen-' + n))),
      ];
    case 'pause':
      return [field('Seconds', number(line.seconds ?? 1, 0, 999, (v) => changed(line, 'seconds', v)))];
    case 'effect':
      return [el('div', { class: 'fields' },
        field('Effect', select(EFFECTS, line.effect ?? 1, (v) => changed(line, 'effect', Number(v)))),
        field('Seconds', number(line.seconds ?? 5, 1, 999, (v) => changed(line, 'seconds', v))))];
    case 'wipe':
      return [el('div', { class: 'fields' },
        field('Wipe', select(WIPES, line.wipe ?? 'A', (v) => changed(line, 'wipe', v))),
        field('Colour left', select(Object.fromEntries(COLOR_NAMES.map((n, i) => [i, n])), line.color ?? 0, (v) => changed(line, 'color', Number(v)))))];
    case 'command':
      return [el('code', { textContent: line.text })];
    default:
      return [];
  }
}

function setKind(line, kind) {
  const m = state.editor.master;
  for (const k of Object.keys(line)) delete line[k];
  if (kind === 'text') Object.assign(line, newLine(m));
  else if (kind === 'pause') Object.assign(line, { kind, seconds: 1 });
  else if (kind === 'effect') Object.assign(line, { kind, effect: 1, seconds: 5 });
  else if (kind === 'wipe') Object.assign(line, { kind, wipe: 'A', color: 0 });
  else Object.assign(line, { kind });
}

function moveLine(i, by) {
  const lines = state.editor.lines, j = i + by;
  if (j < 0 || j >= lines.length) return;
  [lines[i], lines[j]] = [lines[j], lines[i]];
  renderEditor(j);
}

function renderLine(line, i) {
  const lines = state.editor.lines;
  const kinds = { ...KINDS };
  if (line.kind !== 'command') delete kinds.command;
  const li = el('li', { class: 'line', dataset: { kind: line.kind } });
  li.append(
    el('div', { class: 'line-head' },
      draggable(li, 'lines', i, (from, to) => { moveItem(lines, from, to); renderEditor(to); }),
      el('select', { class: 'line-kind', ariaLabel: 'Line ' + (i + 1) + ': kind', on: { change: (ev) => { setKind(line, ev.target.value); renderEditor(); } } }, options(kinds, line.kind)),
      el('span', { class: 'spacer' }),
      el('button', { type: 'button', title: 'Move up', dataset: { act: 'up' }, ariaLabel: 'Move line ' + (i + 1) + ' up', textContent: '↑', on: { click: () => moveLine(i, -1) } }),
      el('button', { type: 'button', title: 'Move down', dataset: { act: 'down' }, ariaLabel: 'Move line ' + (i + 1) + ' down', textContent: '↓', on: { click: () => moveLine(i, 1) } }),
      el('button', { type: 'button', title: 'Insert a line below', dataset: { act: 'insert' }, ariaLabel: 'Insert a line below line ' + (i + 1), textContent: '+', on: { click: () => { lines.splice(i + 1, 0, newLine(state.editor.master)); renderEditor(); } } }),
      el('button', { type: 'button', class: 'danger', title: 'Delete the line', dataset: { act: 'delete' }, ariaLabel: 'Delete line ' + (i + 1), textContent: '×', on: { click: () => { lines.splice(i, 1); renderEditor(); } } })),
    ...lineBody(line, li, i + 1));
  return li;
}

$('add-line').addEventListener('click', () => {
  if (!state.editor.master) return;  // the new message is still on its way
  if (state.editor.lines.length >= 999) { notice('A message has at most 999 lines', true); return; }
  state.editor.lines.push(newLine(state.editor.master));
  renderEditor();
  const texts = document.querySelectorAll('#lines .line-text');
  if (texts.length) texts[texts.length - 1].focus();
});

$('message-name').addEventListener('input', (ev) => { state.editor.name = ev.target.value.trim(); });

function editorMessage() { return { master: state.editor.master, lines: state.editor.lines }; }

// The still picture follows the typing, a moment after it stops.
let thumbTimer = 0, thumbUrlNow = '', thumbSeq = 0;
function updateThumb() {
  clearTimeout(thumbTimer);
  thumbTimer = setTimeout(async () => {
    const seq = ++thumbSeq;
    try {
      const still = await api('POST', '/api/thumbnail', editorMessage(), 'still');
      if (seq !== thumbSeq) return;
      if (thumbUrlNow) URL.revokeObjectURL(thumbUrlNow);
      thumbUrlNow = URL.createObjectURL(still.blob);
      $('editor-warning').textContent = WARNINGS[still.warning] || '';
      $('editor-warning').hidden = !still.warning;
      $('editor-thumb').src = thumbUrlNow;
      $('editor-thumb').classList.remove('stale');
    } catch (e) {
      if (seq !== thumbSeq) return;  // a newer picture took its place
      $('editor-thumb').classList.add('stale');
      notice(e.message, true);
    }
  }, 350);
}

$('save-message').addEventListener('click', async () => {
  if (!state.editor.master) return;
  const name = state.editor.name;
  if (!NAME_RULE.test(name)) { notice('Give the message a name: ' + NAME_TEXT, true); $('message-name').focus(); return; }
  try {
    state.messages = await api('GET', '/api/messages');
    if (exists(name) && state.editor.loadedAs !== name.toUpperCase() && !confirm(name.toUpperCase() + ' exists. Replace it?')) return;
    const sent = JSON.stringify(editorMessage());
    const r = await api('PUT', '/api/messages/' + encodeURIComponent(name), editorMessage());
    editorKept = sent;
    state.editor.name = r.name;
    state.editor.loadedAs = r.name;
    $('message-name').value = r.name;
    shownAddress = tabAddress('editor');
    history.replaceState(null, '', shownAddress);
    notice(r.name + ' saved');
  } catch (e) { fail(e); }
});

// --- show ----------------------------------------------------------------------

async function enterShow() {
  // A load of the messages asked for meanwhile has the newer list.
  const asked = messagesAsked;
  const [messages, shows] = await Promise.all([api('GET', '/api/messages'), api('GET', '/api/shows'), loadConflictCopies()]);
  if (asked === messagesAsked) state.messages = messages;
  state.shows = shows;
  renderShowConflicts(reloadShow);
  const sel = $('show-file');
  const current = sel.value;
  sel.replaceChildren(...state.shows.map((s) => el('option', { value: s, textContent: s, selected: s === current })));
  if (!sel.options.length) sel.append(el('option', { value: '', textContent: '(no saved show)' }));
  if (!state.showLoaded && state.shows.includes('fileconf.dat')) {
    state.showLoaded = true;
    await loadShow('fileconf.dat');
  } else {
    renderShow();
  }
}

// After a copy of a show is kept or deleted: the tab as the folder is now,
// and a kept show in the form in place of the one it replaced.
async function reloadShow(c, kept) {
  await enterShow();
  if (kept && state.shows.includes(c.file)) {
    $('show-file').value = c.file;
    await loadShow(c.file);
  }
}

function radio(name) { return document.querySelector('input[name="' + name + '"]:checked').value; }
function setRadio(name, value) { for (const r of document.querySelectorAll('input[name="' + name + '"]')) r.checked = r.value === value; }

async function loadShow(file) {
  const s = await api('GET', '/api/shows/' + encodeURIComponent(file));
  state.chosen = s.messages;
  state.showKept = { hours: s.hours, minutes: s.minutes, times: s.times };
  setRadio('order', s.order);
  setRadio('repeat', s.repeat);
  $('show-hours').value = s.hours;
  $('show-minutes').value = s.minutes;
  $('show-times').value = s.times || 1;
  $('delay-minutes').value = s.delayMinutes;
  $('delay-seconds').value = s.delaySeconds;
  $('intermission').value = s.intermission || 1;
  renderShow();
}

function renderShow(focusAt) {
  const names = state.messages.map((m) => m.name);
  const pick = $('show-pick');
  keepPlace(pick, () => pick.replaceChildren(...names.map((n) => el('li', {},
    el('label', {}, el('input', { type: 'checkbox', class: 'pick-box', checked: state.chosen.includes(n), dataset: { name: n },
      on: { change: (ev) => {
        if (ev.target.checked) { state.chosen.push(n); } else { state.chosen = state.chosen.filter((c) => c !== n); }
        renderShow();
      } } }), ' ' + n)))));
  const chosen = $('show-chosen');
  const moveChosen = (from, to) => {
    if (to < 0 || to >= state.chosen.length) return;
    moveItem(state.chosen, from, to);
    renderShow(to);
  };
  keepPlace(chosen, () => chosen.replaceChildren(...state.chosen.map((n, i) => {
    const li = el('li', { dataset: { name: n } });
    li.append(draggable(li, 'show', i, moveChosen),
      el('span', { class: names.includes(n) ? '' : 'error', textContent: n + (names.includes(n) ? '' : ' (missing)') }),
      el('span', { class: 'spacer' }),
      el('button', { type: 'button', textContent: '↑', title: 'Earlier', dataset: { act: 'up' }, ariaLabel: 'Play ' + n + ' earlier', on: { click: () => moveChosen(i, i - 1) } }),
      el('button', { type: 'button', textContent: '↓', title: 'Later', dataset: { act: 'down' }, ariaLabel: 'Play ' + n + ' later', on: { click: () => moveChosen(i, i + 1) } }));
    return li;
  })), focusAt);
  const repeat = radio('repeat');
  $('timed-fields').hidden = repeat !== 'timed';
  $('counted-fields').hidden = repeat !== 'counted';
  showDelay();
}

// Without a delay there is no intermission, as Step 5 is then skipped.
function showDelay() {
  $('intermission').disabled = Number($('delay-minutes').value) === 0 && Number($('delay-seconds').value) === 0;
}
$('delay-minutes').addEventListener('input', showDelay);
$('delay-seconds').addEventListener('input', showDelay);

for (const r of document.querySelectorAll('input[name="repeat"]')) r.addEventListener('change', renderShow);
$('load-show').addEventListener('click', () => { if ($('show-file').value) loadShow($('show-file').value).catch(fail); });

function showBody() {
  const repeat = radio('repeat'), kept = state.showKept;
  const timed = repeat === 'timed', counted = repeat === 'counted';
  return {
    repeat, order: radio('order'),
    hours: timed ? Number($('show-hours').value) : kept.hours,
    minutes: timed ? Number($('show-minutes').value) : kept.minutes,
    times: counted ? Number($('show-times').value) : kept.times,
    delayMinutes: Number($('delay-minutes').value), delaySeconds: Number($('delay-seconds').value),
    intermission: Number($('intermission').value), messages: state.chosen,
  };
}

async function saveShow(file) {
  try {
    await api('PUT', '/api/shows/' + encodeURIComponent(file), showBody());
    notice('Show saved as ' + file);
    await enterShow();
  } catch (e) { fail(e); }
}

$('save-show').addEventListener('click', () => saveShow('fileconf.dat'));
$('save-show-as').addEventListener('click', () => {
  const name = $('show-name').value.trim();
  if (!NAME_RULE.test(name)) { notice('A show name is ' + NAME_TEXT, true); return; }
  saveShow(name.toUpperCase() + '.SHW');
});

// --- schedule --------------------------------------------------------------------

// The rows keep the line of schedule.txt they were read from: the server
// puts them back there, so the file's comments, blank lines and spelling
// stay. Lines the sign ignores are listed apart; they stay unless dropped.
function takeSchedule(s) {
  state.schedule = { version: s.version, exists: s.exists, drop: [] };
  state.rules = s.rows.map((r) => ({ line: r.line, days: r.days, from: r.from, to: r.to, show: r.show }));
  const lines = s.text.split('\n');
  state.ignored = s.errors.map((e) => ({ line: e.line, reason: e.reason, text: (lines[e.line - 1] || '').replace(/\r$/, '') }));
  renderSchedule({});
}

async function loadSchedule() {
  const [s, shows, week] = await Promise.all([api('GET', '/api/schedule'), api('GET', '/api/shows'), api('GET', '/api/schedule/week'),
    loadConflictCopies()]);
  state.shows = shows;
  takeSchedule(s);
  renderWeek(week);
  renderScheduleConflicts(s.exists ? s.text : '', loadSchedule);
}

const DAY_NAMES = ['Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday', 'Sunday'];

function minuteOf(clock) { const [h, m] = clock.split(':').map(Number); return h * 60 + m; }

// The rule of schedule.txt line `line` in the rows above, ready to edit.
function editRule(line) {
  const i = state.rules.findIndex((r) => r.line === line);
  const row = i >= 0 && document.querySelectorAll('#schedule tbody tr')[i];
  if (!row) { notice('That rule is not in the rows above: read the schedule again', true); return; }
  row.scrollIntoView({ block: 'center' });
  row.querySelector('input.clock').focus();
}

// The week grid: each day a bar of its stretches (for the eye) and the
// same stretches as buttons (for every hand); a click edits the rule.
function renderWeek(week) {
  const shows = [...new Set(week.days.flat().map((b) => b.show))];
  $('week-note').textContent = week.noRules ? 'No rule: the saved show plays all week.' : 'Blank is off. Choose a stretch to edit its rule.';
  $('week-days').replaceChildren(...week.days.map((blocks, d) => {
    const bar = el('div', { class: 'week-bar', ariaHidden: 'true' }, blocks.map((b) => {
      const block = el('div', { class: 'week-block w' + (shows.indexOf(b.show) % 6), title: b.from + '–' + b.to + ' ' + b.show,
        on: { click: () => { if (b.line) editRule(b.line); } } });
      const from = minuteOf(b.from), to = minuteOf(b.to);
      block.style.left = (from / 14.4) + '%';
      block.style.width = ((to - from) / 14.4) + '%';
      return block;
    }));
    const list = blocks.length ? blocks.map((b) => el(b.line ? 'button' : 'span', {
      type: b.line ? 'button' : undefined, class: 'week-item', dataset: { line: b.line }, title: b.line ? 'Edit the rule' : undefined,
      on: { click: () => { if (b.line) editRule(b.line); } } },
      el('span', { class: 'sr-only', textContent: DAY_NAMES[d] + ' ' }), b.from + '–' + b.to + ' ' + b.show))
      : [el('span', { class: 'muted', textContent: 'off all day' })];
    return el('li', { class: 'week-day' }, el('span', { class: 'week-name', textContent: DAYS[d] }), bar, el('div', { class: 'week-list' }, list));
  }));
}

// A time as people type it: "8" is 08:00, "830" 08:30, "8.30" or "8h30"
// 08:30; anything else is left as typed for the server to refuse.
function typedClock(typed) {
  const t = typed.trim();
  let m = /^(\d{1,2})$/.exec(t);
  if (m) return m[1].padStart(2, '0') + ':00';
  m = /^(\d{1,2})[:.h](\d{2})$/.exec(t) || /^(\d{1,2})(\d{2})$/.exec(t);
  if (m) return m[1].padStart(2, '0') + ':' + m[2];
  return t;
}

function clockBox(r, key) {
  return el('input', { class: 'clock', value: r[key], placeholder: 'HH:MM', inputMode: 'numeric',
    ariaLabel: (key === 'from' ? 'From' : 'To') + ' (HH:MM)',
    on: { input: (ev) => { r[key] = typedClock(ev.target.value); },
      change: (ev) => { ev.target.value = r[key] = typedClock(ev.target.value); } } });
}

function renderSchedule(errors) {
  const body = document.querySelector('#schedule tbody');
  body.replaceChildren(...state.rules.map((r, i) => {
    const shows = [...new Set([...state.shows, r.show].filter(Boolean))];
    const tr = el('tr', { class: errors[i] ? 'bad' : '' },
      el('td', { class: 'days', role: 'group', ariaLabel: 'Days' }, DAYS.map((d, k) => el('label', { class: 'day' },
        el('input', { type: 'checkbox', checked: r.days.includes(k), on: { change: (ev) => {
          r.days = ev.target.checked ? [...r.days, k].sort() : r.days.filter((x) => x !== k);
        } } }), d))),
      el('td', { dataset: { label: 'From' } }, clockBox(r, 'from')),
      el('td', { dataset: { label: 'To' } }, clockBox(r, 'to')),
      el('td', { dataset: { label: 'Show' } }, el('select', { ariaLabel: 'Show', on: { change: (ev) => { r.show = ev.target.value; } } },
        shows.map((s) => el('option', { value: s, textContent: s, selected: s === r.show })))),
      el('td', {}, el('button', { type: 'button', class: 'danger', textContent: '×', title: 'Delete the row', ariaLabel: 'Delete the row', on: { click: () => { state.rules.splice(i, 1); renderSchedule({}); } } })));
    if (errors[i]) tr.append(el('td', { class: 'error', textContent: errors[i] }));
    return tr;
  }));
  $('no-schedule').hidden = state.rules.length > 0;
  $('remove-schedule').hidden = !state.schedule.exists;
  const kept = state.ignored.filter((x) => !state.schedule.drop.includes(x.line));
  $('ignored').hidden = !kept.length;
  $('ignored-lines').replaceChildren(...kept.map((x) => el('li', {},
    el('code', { textContent: x.text }), ' ', el('span', { class: 'error', textContent: 'line ' + x.line + ': ' + x.reason }), ' ',
    el('button', { type: 'button', class: 'danger', textContent: '×', title: 'Drop the line when saving', ariaLabel: 'Drop line ' + x.line + ' when saving',
      on: { click: () => { state.schedule.drop.push(x.line); renderSchedule(errors); } } }))));
}

$('add-rule').addEventListener('click', () => {
  state.rules.push({ line: 0, days: [0, 1, 2, 3, 4], from: '08:00', to: '18:00', show: state.shows[0] || 'fileconf.dat' });
  renderSchedule({});
});

$('save-schedule').addEventListener('click', async () => {
  try {
    takeSchedule(await api('PUT', '/api/schedule', { rows: state.rules, drop: state.schedule.drop, version: state.schedule.version }));
    notice('Schedule saved');
    renderWeek(await api('GET', '/api/schedule/week'));
  } catch (e) {
    if (e.status === 409) {
      await loadSchedule().catch(fail);
      notice('schedule.txt was changed meanwhile: here it is as it is now; make the changes again', true);
      return;
    }
    const errors = {};
    for (const x of (e.body && e.body.errors) || []) errors[x.row] = x.reason;
    renderSchedule(errors);
    fail(e);
  }
});

$('remove-schedule').addEventListener('click', async () => {
  if (!confirm('Remove schedule.txt? Without it the saved show plays all day.')) return;
  try {
    await api('DELETE', '/api/schedule');
    notice('No schedule: the show plays all day');
    await loadSchedule();
  } catch (e) { fail(e); }
});

// --- now -------------------------------------------------------------------------

// What a screen of the program that a key opened is, in words.
const SIGN_SCREENS = { editor: 'the editor is open', menu: 'the menus are open', 'show steps': "the show's steps are open",
  picker: 'the message picker is open', setup: 'the setup screen is open' };

function minutesText(seconds) {
  const m = Math.floor(seconds / 60);
  if (m < 120) return m + (m === 1 ? ' minute' : ' minutes');
  const h = Math.floor(m / 60);
  return h < 48 ? h + ' hours' : Math.floor(h / 24) + ' days';
}

// The sign's state as a sentence, from what status.txt says.
function signStateWords(s) {
  if (!s.running) return s.name ? 'The sign ' + s.name + ' is not running: it has not written signs/' + s.name + '/status.txt.'
    : 'The sign is not running: no sign has written status.txt in this folder.';
  if (s.statusProblem) return 'The sign\'s status.txt does not read (' + s.statusProblem + ').';
  switch (s.state) {
    case 'playing': return 'Playing ' + (s.message || 'a message') + (s.show ? ' (' + s.show + ')' : '') + '.';
    case 'off': return 'Off: ' + (s.offReason || 'the schedule says so') + '.';
    case 'waiting for files': return 'Waiting for files: ' + (s.show ? s.show + ' has' : 'the show has') + ' no message that reads.';
    case 'stopped by a key': return 'Stopped by a key: ' + (SIGN_SCREENS[s.screen] || (s.screen ? s.screen + ' is open' : 'the program is open at the sign')) + '.';
    case 'disk error': return 'Disk error' + (s.error ? ': ' + s.error : ': the sign cannot read its folder') + '.';
    default: return 'The sign says: ' + s.state + '.';
  }
}

// The display's power as status.txt tells it: "Screen asleep until 08:00 (HDMI-CEC)."
const DISPLAY_WAYS = { cec: 'HDMI-CEC', dpms: 'DPMS', ddc: 'DDC/CI', wayland: 'Wayland', command: 'the owner\'s command', sim: 'simulated' };
function displayWords(s) {
  if (!s.running || !s.display) return '';
  const way = DISPLAY_WAYS[s['display-method']];
  const by = way ? ' (' + way + ')' : '';
  const until = s['display-until'] ? ' until ' + s['display-until'].replace(/^.*T/, '') : '';
  const check = s['display-check'] || '';
  const said = check ? ' ' + check.charAt(0).toUpperCase() + check.slice(1) + '.' : '';
  // The display that did not follow says so in the check; a tool that failed, in the problem alone.
  const problem = !s['display-problem'] ? said
    : s['display-problem'] === check ? ' It did not follow: ' + check + '.'
    : ' The last switch failed: ' + s['display-problem'] + '.';
  const ordered = (s['display-order'] || '').startsWith('off') ? ', by Screen off now' : '';
  const going = s['display-switching'] === 'asleep' ? ' Putting it to sleep now.'
    : s['display-switching'] === 'on' ? ' Waking it now.' : '';
  if (s.display === 'asleep') return 'Screen asleep' + until + by + ordered + '.' + going + problem;
  if (s.display === 'unknown') return 'Screen state unknown' + by + '.' + going + problem;
  return (s['display-method'] === 'none' ? 'Screen on (the sign does not switch it).' : 'Screen on' + by + '.') + going + problem;
}

function clockText(epochSeconds) {
  return new Date(epochSeconds * 1000).toLocaleString([], { dateStyle: 'medium', timeStyle: 'medium' });
}

// With one sign (or none) the tab is that sign's; with more, a card each.
let shownScreenTime = null, oneSign = '';
async function refreshStatus() {
  if ($('tab-now').hidden) return null;
  try {
    const s = await api('GET', '/api/status');
    const signs = s.signs || [];
    $('now-one').hidden = signs.length > 1;
    oneSign = s.name || '';
    $('now-state').textContent = signStateWords(s);
    $('now-silent').hidden = !(s.running && s.silent);
    if (s.running && s.silent) $('now-silent').textContent = 'The sign has not been heard from for ' + minutesText(s.heardSecondsAgo) + '.';
    const rows = s.running ? [['Show', s.show || '—'], ['Message', s.message || '—'], ['Since', (s.since || '—').replace('T', ' ')],
      ['Last heard', s.heardSecondsAgo === undefined ? '—' : s.heardSecondsAgo < 60 ? 'just now' : minutesText(s.heardSecondsAgo) + ' ago']] : [];
    $('status').replaceChildren(...rows.flatMap(([k, v]) => [el('dt', { textContent: k }), el('dd', { textContent: v })]));
    $('now-figure').hidden = s.screenTimeMs === undefined;
    if (s.screenTimeMs !== undefined && s.screenTimeMs !== shownScreenTime) {
      shownScreenTime = s.screenTimeMs;
      $('now-screen').src = screenUrl(s);
      $('now-screen-time').textContent = "The sign's screen at " + clockText(s.screenTimeMs / 1000);
    }
    if (!$('refresh-screen').dataset.busy) $('refresh-screen').disabled = !s.running;
    $('display-off').disabled = $('display-on').disabled = !oneSign;
    $('now-display').textContent = displayWords(s);
    $('now-clock').hidden = !s.clockWarning;
    $('now-clock').textContent = s.clockWarning ? (s.name ? s.name + ': ' : '') + s.clockWarning : '';
    $('folder-order').hidden = s.folderDisplayOrder === undefined;
    $('folder-order-words').textContent = s.folderDisplayOrder === undefined ? '' : 'display.txt at the top of the folder says "' +
      s.folderDisplayOrder + '", but no sign obeys it there: each sign has its own Screen off now and Screen on now.';
    showFleet(signs);
    return s;
  } catch (e) { fail(e); return null; }
}
function screenUrl(c) { return '/api/signs/' + encodeURIComponent(c.name) + '/screen.png?t=' + c.screenTimeMs; }

// One card per sign of the folder, by name: its state, when it was last
// heard from, its clock against this machine's, its screen, and its own
// buttons. Cards are kept and changed in place, so that a refresh under
// way keeps its words and a picture is fetched only when it is new.
function lastSeenWords(c) {
  if (c.heardSecondsAgo === undefined) return 'never heard from';
  return 'last seen ' + (c.heardSecondsAgo < 60 ? 'just now' : minutesText(c.heardSecondsAgo) + ' ago');
}
const fleetCards = new Map();
function fleetCard(name) {
  if (fleetCards.has(name)) return fleetCards.get(name);
  const c = { state: el('p', {}), seen: el('p', {}), clock: el('p', { class: 'error', hidden: true }), display: el('p', {}),
    img: el('img', { class: 'thumb', alt: 'The screen of ' + name, hidden: true }), note: el('span', { class: 'muted' }),
    shown: null };
  const button = (text, click) => el('button', { type: 'button', textContent: text, ariaLabel: text + ': ' + name, on: { click } });
  c.refresh = button('Refresh the picture', () => askForPicture(name, c.refresh, c.note));
  c.off = button('Screen off now', () => orderScreen(name, 'off', c.note));
  c.on = button('Screen on now', () => orderScreen(name, 'on', c.note));
  c.li = el('li', { class: 'card sign-card', dataset: { sign: name } }, el('h4', { textContent: name }), c.state, c.seen,
    c.clock, c.display, c.img, el('p', { class: 'row-buttons' }, c.refresh, c.off, c.on, c.note));
  fleetCards.set(name, c);
  return c;
}
function showFleet(signs) {
  $('now-fleet').hidden = signs.length < 2;
  if (signs.length < 2) return;
  const names = new Set(signs.map((s) => s.name));
  for (const name of [...fleetCards.keys()]) if (!names.has(name)) fleetCards.delete(name);
  $('now-signs').replaceChildren(...signs.map((s) => {
    const c = fleetCard(s.name);
    c.state.textContent = signStateWords(s);
    c.seen.textContent = lastSeenWords(s);
    c.seen.className = s.silent ? 'error' : 'muted';
    c.clock.hidden = !s.clockWarning;
    c.clock.textContent = s.clockWarning || '';
    c.display.textContent = displayWords(s);
    c.img.hidden = s.screenTimeMs === undefined;
    if (s.screenTimeMs !== undefined && s.screenTimeMs !== c.shown) {
      c.shown = s.screenTimeMs;
      c.img.src = screenUrl(s);
    }
    if (!c.refresh.dataset.busy) c.refresh.disabled = !s.running;
    return c.li;
  }));
}

// Screen off now / on now: the sign's own display.txt, which it takes
// within seconds.
async function orderScreen(name, word, note) {
  try {
    const r = await api('POST', '/api/signs/' + encodeURIComponent(name) + '/display', { display: word });
    note.textContent = word === 'on' ? 'The sign wakes the screen within seconds.'
      : 'The sign puts the screen to sleep within seconds' + (r.until ? ', until ' + r.until.replace('T', ' ') : ', until Screen on now') + '.';
  } catch (e) { fail(e); }
}
$('folder-order-remove').addEventListener('click', async () => {
  try {
    await api('DELETE', '/api/display');
    notice('display.txt removed from the top of the folder');
    await refreshStatus();
  } catch (e) { fail(e); }
});
for (const [id, word] of [['display-off', 'off'], ['display-on', 'on']])
  $(id).addEventListener('click', () => orderScreen(oneSign, word, $('display-note')));

// Asks a sign for a new picture and shows it when the sign has written
// it (within a second or two of a running sign seeing the request).
async function askForPicture(name, button, note) {
  const cardOf = (s) => (s.signs || []).find((c) => c.name === name);
  const before = cardOf(await refreshStatus() || {})?.screenTimeMs;
  button.disabled = true;
  button.dataset.busy = '1';
  note.textContent = 'Asking the sign for its screen…';
  try {
    await api('POST', '/api/signs/' + encodeURIComponent(name) + '/screen/request');
    for (let i = 0; i < 20; ++i) {
      await new Promise((r) => setTimeout(r, 750));
      const c = cardOf(await refreshStatus() || {});
      if (c && c.screenTimeMs !== undefined && c.screenTimeMs !== before && !c.screenRequested) {
        note.textContent = 'New picture.';
        return;
      }
    }
    note.textContent = 'The sign did not answer within 15 seconds: it may be busy or not running.';
  } catch (e) {
    note.textContent = '';
    fail(e);
  } finally {
    delete button.dataset.busy;
    button.disabled = false;
  }
}
$('refresh-screen').addEventListener('click', () => askForPicture(oneSign, $('refresh-screen'), $('refresh-note')));

setInterval(refreshStatus, 5000);

start().catch(fail);
