/*
 * Shows one online board at a time and lets the player pick a run from it. SelectBoard marks the
 * tab, empties the rows and asks the source; the answer comes back to ShowBoard, which fills the
 * rows or, when offline, shows the local best. A tap on a filled row goes through OnButtonClick to
 * ChooseRow, and WATCH or RACE then passes that row's run path to the listener. The chosen row is
 * either -1 or a row with a run path, since clearing the rows also drops the choice.
 */
#include "game/ui/RankingView.h"

#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElementManager.h"
#include "game/ui/DecideSound.h"
#include "game/ui/UIUtils.h"

namespace snowlark {

namespace {
constexpr const char* ELEMENT = "Ranking";
constexpr const char* CATEGORY = "Scene-Title";
constexpr engine::Color TAB_CHOSEN{0.97f, 0.55f, 0.24f, 1.0f};
constexpr engine::Color TAB_OTHER{0.42f, 0.66f, 0.90f, 1.0f};
constexpr engine::Color ROW_TEXT{0.10f, 0.15f, 0.32f, 1.0f};
constexpr engine::Color MY_ROW_TEXT{0.97f, 0.55f, 0.24f, 1.0f};
constexpr engine::Color ROW_CHOSEN{0.82f, 0.91f, 0.98f, 1.0f};
constexpr engine::Color ROW_PLAIN{0.97f, 0.98f, 1.0f, 1.0f};

void Fill(engine::ui::Button* button, engine::Color colour) {
  if (!button) return;
  if (auto* fill = button->GetSceneObject().GetComponent<engine::ui::Image>()) fill->SetColor(colour);
}

void SetText(engine::ui::Text* text, const std::string& value) {
  if (text) text->SetText(value);
}
}  // namespace

std::string MetresText(int32_t tenths) {
  char text[32];
  // Integer division and remainder keep the digit exact: 12345 gives 1234 and 5, and 7 gives "0.7
  // m".
  std::snprintf(text, sizeof text, "%d.%d m", tenths / 10, tenths % 10);
  return text;
}

// Both boards and localBest may be empty: SelectBoard then shows a default view, and the best
// counts as 0.
void RankingView::Init(IListener* listener, IBoardSource* boards, std::function<int32_t()> localBest) {
  _listener = listener;
  _boards = boards;
  _localBest = std::move(localBest);
}

void RankingView::Awake() {
  ViewBehaviour::Awake();
  const struct {
    engine::ui::Button* button;
    Tag tag;
  } wiring[] = {{_buttonBack, Tag::ButtonBack}, {_buttonAll, Tag::ButtonAll},     {_buttonWeek, Tag::ButtonWeek}, {_buttonDay, Tag::ButtonDay},
                {_buttonName, Tag::ButtonName}, {_buttonWatch, Tag::ButtonWatch}, {_buttonRace, Tag::ButtonRace}};
  for (const auto& w : wiring)
    if (w.button) w.button->OnClick().AddListener([this, tag = w.tag] { OnButtonClick(tag); });
  // Row i carries tag 10 + i, so row 3 sends 13 and OnButtonClick takes the 10 off again.
  for (int i = 0; i < ROWS; ++i)
    if (_rowButtons[i])
      _rowButtons[i]->OnClick().AddListener([this, i] { OnButtonClick(static_cast<Tag>(static_cast<int>(Tag::RowFirst) + i)); });
}

void RankingView::OnButtonClick(Tag tag) {
  switch (tag) {
    case Tag::ButtonBack:
      if (!_listener) return;
      _listener->OnButtonClickBack();
      break;
    case Tag::ButtonName:
      if (!_listener) return;
      _listener->OnButtonClickName();
      break;
    case Tag::ButtonWatch:
    case Tag::ButtonRace:
      // The listener gets a reference to the view's own string, which ClearRows empties, so it
      // must copy a path it wants to keep.
      if (!_listener || _chosenRow < 0) return;
      if (tag == Tag::ButtonWatch)
        _listener->OnButtonClickWatch(_runPaths[_chosenRow]);
      else
        _listener->OnButtonClickRace(_runPaths[_chosenRow]);
      break;
    case Tag::ButtonAll: SelectBoard(sdk::leaderboard::BoardKind::All); break;
    case Tag::ButtonWeek: SelectBoard(sdk::leaderboard::BoardKind::Week); break;
    case Tag::ButtonDay: SelectBoard(sdk::leaderboard::BoardKind::Day); break;
    default: {
      const int row = static_cast<int>(tag) - static_cast<int>(Tag::RowFirst);
      // Tags 7 to 9 give a negative row and stop here, as does a row without a run; neither makes
      // a sound.
      if (row < 0 || row >= ROWS || _runPaths[row].empty()) return;
      ChooseRow(row);
      break;
    }
  }
  PlayDecideSound();
}

// Rows take taps only when they hold a run; WATCH and RACE only once a row is chosen.
void RankingView::AcceptControl(bool enable) {
  // Remembered so that ChooseRow and ShowBoard can work the buttons out again without switching
  // them on in a hidden panel.
  _controls = enable;
  for (engine::ui::Button* button : {_buttonBack, _buttonAll, _buttonWeek, _buttonDay, _buttonName}) UIUtils::SetButtonEnable(button, enable);
  for (int i = 0; i < ROWS; ++i) UIUtils::SetButtonEnable(_rowButtons[i], enable && !_runPaths[i].empty());
  UIUtils::SetButtonEnable(_buttonWatch, enable && _chosenRow >= 0);
  UIUtils::SetButtonEnable(_buttonRace, enable && _chosenRow >= 0);
}

void RankingView::ChooseRow(int row) {
  _chosenRow = row;
  for (int i = 0; i < ROWS; ++i) Fill(_rowButtons[i], i == row ? ROW_CHOSEN : ROW_PLAIN);
  AcceptControl(_controls);
}

void RankingView::ShowProblem(const std::string& problem) { SetText(_textStatus, problem); }

bool RankingView::OnBackButtonPressed() {
  OnButtonClick(Tag::ButtonBack);
  return true;
}

void RankingView::OnShow() {
  engine::ui::UIElementManager::Show(ELEMENT, CATEGORY);
  AcceptControl(true);
}

void RankingView::OnHide() {
  engine::ui::UIElementManager::Hide(ELEMENT, CATEGORY);
  AcceptControl(false);
}

void RankingView::MarkTabs() {
  const struct {
    engine::ui::Button* button;
    sdk::leaderboard::BoardKind kind;
  } tabs[] = {{_buttonAll, sdk::leaderboard::BoardKind::All}, {_buttonWeek, sdk::leaderboard::BoardKind::Week},
              {_buttonDay, sdk::leaderboard::BoardKind::Day}};
  for (const auto& tab : tabs)
    if (tab.button)
      if (auto* fill = tab.button->GetSceneObject().GetComponent<engine::ui::Image>()) fill->SetColor(tab.kind == _selected ? TAB_CHOSEN : TAB_OTHER);
}

void RankingView::ClearRows() {
  for (int i = 0; i < ROWS; ++i) {
    SetText(_rowRanks[i], "");
    SetText(_rowNames[i], "");
    SetText(_rowScores[i], "");
    _runPaths[i].clear();
  }
  SetText(_textMine, "");
  // Comes last because it works out the row buttons again from the run paths, which must be empty
  // by then.
  ChooseRow(-1);
}

void RankingView::SelectBoard(sdk::leaderboard::BoardKind kind) {
  _selected = kind;
  MarkTabs();
  ClearRows();
  SetText(_textStatus, "Loading...");
  if (!_boards) {
    ShowBoard({});
    return;
  }
  // Going from Week (request 1) to Day (request 2) makes Week's late answer carry 1 against 2, so
  // it does not overwrite Day's rows.
  const int request = ++_request;
  _boards->Fetch(kind, [this, request, alive = std::weak_ptr<int>(_alive)](const sdk::leaderboard::BoardView& view) {
    // The lifetime check must stand first: once the view is gone, reading _request would touch
    // freed memory.
    if (!alive.lock() || request != _request) return;
    ShowBoard(view);
  });
}

void RankingView::ShowBoard(const sdk::leaderboard::BoardView& view) {
  ClearRows();
  const int32_t best = _localBest ? _localBest() : 0;
  if (!view.online) {
    const std::string problem = view.problem.empty() ? "No leaderboard server is set" : view.problem;
    SetText(_textStatus, problem + "\nYour best on this device: " + MetresText(best));
    return;
  }
  SetText(_textStatus, view.top.empty() ? "Nobody has a run here yet" : "");
  // Twelve entries fill the ten rows and the last two are left out; three entries leave rows 3 to
  // 9 blank.
  for (std::size_t i = 0; i < view.top.size() && i < static_cast<std::size_t>(ROWS); ++i) {
    const sdk::leaderboard::BoardEntry& entry = view.top[i];
    SetText(_rowRanks[i], std::to_string(entry.rank));
    SetText(_rowNames[i], entry.name);
    SetText(_rowScores[i], MetresText(entry.score));
    _runPaths[i] = entry.runPath;
    // Set both ways, since the same label may have shown the player's own row on the previous
    // board.
    for (engine::ui::Text* text : {_rowRanks[i], _rowNames[i], _rowScores[i]})
      if (text) text->SetColor(entry.mine ? MY_ROW_TEXT : ROW_TEXT);
  }
  // ClearRows switched the row buttons off while the paths were empty; now the filled rows can
  // take taps if the panel does.
  AcceptControl(_controls);
  if (view.mine.rank > 0)
    SetText(_textMine, "You: #" + std::to_string(view.mine.rank) + "  " + view.mine.name + "  " + MetresText(view.mine.score));
  else
    SetText(_textMine, "You have no run on this board yet");
}

}  // namespace snowlark
