// Main-menu item 1: the QuickShow set-up, Step 1 to Step 6, and the show.
#include "show/run_show.h"
#include "show/show_steps.h"
#include "show/step_one.h"

namespace glowtype {

// Runs the QuickShow set-up as a loop in which each screen returns the step to show next and
// leaves its choices in g, so the loop itself ends only by an exception such as ReturnToMainMenu.
void ShowMessages(Glowtype& g) { RunShowSteps(g, ShowStep::Step1); }

void RunShowSteps(Glowtype& g, ShowStep first) {
  StepOneState stepOne;
  bool entering = true;  // Step 1 fills its list the first time it is shown
  ShowStep step = first;
  for (;;) {
    switch (step) {
      case ShowStep::Step1:
        // A saved show loaded in Step 1 brings its own settings, so it goes straight to Run and
        // skips Steps 2 to 6.
        step = RunStepOne(g.m, g.showState(), stepOne, entering) == StepOneExit::ToStep2 ? ShowStep::Step2 : ShowStep::Run;
        entering = false;
        break;
      case ShowStep::Step2: step = RunStep2(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Step3: step = RunStep3(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Timed: step = RunTimed(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Counted: step = RunCounted(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Step4: step = RunStep4(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Step5: step = RunStep5(g.m, g.interfaceFont, g.show); break;
      case ShowStep::Step6: step = RunStep6(g.m, g.interfaceFont, g.showState()); break;
      case ShowStep::Run:
        if (g.startShow) g.startShow();
        else RunShow(g);
        // A show that returns normally leads to the summary, from where it can be started again.
        step = ShowStep::Step6;
        break;
    }
  }
}

}  // namespace glowtype
