// The back key over the run's views: the most recently shown view that takes it answers, and
// only that one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "tests/game/ui/RunViewsFixture.h"

using gametest::PlayingSe;
using snowlark::SeId;

namespace {

// One row of the table. The strings in `shown` are the keys that ViewNamed understands, and
// `events` is the complete log expected after one key press.
struct BackKeyCase {
  const char* name;
  std::vector<std::string> shown;  // in the order shown
  std::vector<std::string> events;
  int decideSounds;
};

class RunBackKeyTest : public gametest::RunViewsFixture, public ::testing::WithParamInterface<BackKeyCase> {
 protected:
  snowlark::ViewBehaviour* ViewNamed(const std::string& name) {
    if (name == "Status") return views.statusView;
    if (name == "Control") return views.controlView;
    if (name == "Count") return views.countView;
    if (name == "Pause") return views.pauseView;
    if (name == "Result") return views.resultView;
    if (name == "Option") return views.optionView;
    // ADD_FAILURE, unlike FAIL, can be used in a function that returns a value. The null result
    // makes the caller skip the misspelt view while the test still fails.
    ADD_FAILURE() << "no view " << name;
    return nullptr;
  }
};

TEST_P(RunBackKeyTest, MostRecentViewThatTakesTheKeyAnswers) {
  const BackKeyCase& c = GetParam();
  for (const std::string& name : c.shown)
    if (snowlark::ViewBehaviour* view = ViewNamed(name)) view->Show();
  // One wait serves all the views, because their show animations run side by side.
  Settle();
  h.PressKey(engine::KeyCode::Backspace);
  h.Step();
  LetSoundsStart();
  // Comparing the whole list also catches a second answer: in "Paused" the control view is up too,
  // yet "pause.back" must stand alone.
  EXPECT_EQ(log.events, c.events);
  EXPECT_EQ(PlayingSe(SeId::Decide), c.decideSounds);
}

// The last argument turns each row's name into the end of the test name, as in ".../Paused", so
// names must be unique and made of letters and digits. "Countdown" and "Result" expect no event
// and no sound, because a view is up but does not take the key.
INSTANTIATE_TEST_SUITE_P(RunViews, RunBackKeyTest,
                         ::testing::Values(BackKeyCase{"NothingShown", {}, {}, 0},
                                           BackKeyCase{"Countdown", {"Count"}, {}, 0},
                                           BackKeyCase{"Running", {"Status", "Control"}, {"control.pause"}, 1},
                                           BackKeyCase{"Paused", {"Status", "Control", "Pause"}, {"pause.back"}, 1},
                                           BackKeyCase{"OptionsFromPause", {"Status", "Control", "Option"}, {"option.back"}, 1},
                                           BackKeyCase{"Result", {"Result"}, {}, 0}),
                         [](const ::testing::TestParamInfo<BackKeyCase>& param) { return std::string(param.param.name); });

}  // namespace
