// The ranking panel: the online boards (all time, this week, today), their top ten and the
// player's own row, read through a board source a few frames after a tab is chosen. A tap on a
// row chooses it, and WATCH or RACE asks for that run. Without a server, or offline, it says so
// and shows the best run kept on this device; nothing waits.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/ui/ViewBehaviour.h"
#include "sdk/leaderboard/OnlineLeaderboard.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace snowlark {

class RankingView : public ViewBehaviour {
 public:
  static constexpr int ROWS = 10;
  enum class Tag : int32_t {
    ButtonBack = 0,
    ButtonAll = 1,
    ButtonWeek = 2,
    ButtonDay = 3,
    ButtonName = 4,
    ButtonWatch = 5,
    ButtonRace = 6,
    RowFirst = 10,  // the rows are RowFirst + 0 ... RowFirst + ROWS - 1
  };

  class IListener {
   public:
    virtual ~IListener() = default;
    virtual void OnButtonClickBack() = 0;
    virtual void OnButtonClickName() = 0;
    // The chosen row's run, by the path the board gave it.
    virtual void OnButtonClickWatch(const std::string& runPath) = 0;
    virtual void OnButtonClickRace(const std::string& runPath) = 0;
  };

  // Where boards come from (the online leaderboard; a test's own in tests).
  class IBoardSource {
   public:
    virtual ~IBoardSource() = default;
    virtual void Fetch(sdk::leaderboard::BoardKind kind, std::function<void(const sdk::leaderboard::BoardView&)> done) = 0;
  };

  // `localBest`: the best score kept on this device, in tenths of a metre, shown when offline.
  void Init(IListener* listener, IBoardSource* boards, std::function<int32_t()> localBest);
  void OnButtonClick(Tag tag);
  void AcceptControl(bool enable);
  bool OnBackButtonPressed() override;
  // Shows `kind`'s board (asking the source for it).
  void SelectBoard(sdk::leaderboard::BoardKind kind);
  sdk::leaderboard::BoardKind SelectedBoard() const { return _selected; }
  // The row chosen for WATCH and RACE, or -1.
  int ChosenRow() const { return _chosenRow; }
  // Says why a run could not be fetched or played, in place of the status line.
  void ShowProblem(const std::string& problem);

  // Scene data.
  engine::ui::Button* _buttonBack = nullptr;
  engine::ui::Button* _buttonAll = nullptr;
  engine::ui::Button* _buttonWeek = nullptr;
  engine::ui::Button* _buttonDay = nullptr;
  engine::ui::Button* _buttonName = nullptr;
  engine::ui::Button* _buttonWatch = nullptr;
  engine::ui::Button* _buttonRace = nullptr;
  std::array<engine::ui::Button*, ROWS> _rowButtons{};
  std::array<engine::ui::Text*, ROWS> _rowRanks{};
  std::array<engine::ui::Text*, ROWS> _rowNames{};
  std::array<engine::ui::Text*, ROWS> _rowScores{};
  engine::ui::Text* _textMine = nullptr;
  engine::ui::Text* _textStatus = nullptr;

 protected:
  void Awake() override;
  void OnShow() override;
  void OnHide() override;

 private:
  void ShowBoard(const sdk::leaderboard::BoardView& view);
  void ClearRows();
  void MarkTabs();
  void ChooseRow(int row);

  IListener* _listener = nullptr;
  IBoardSource* _boards = nullptr;
  std::function<int32_t()> _localBest;
  sdk::leaderboard::BoardKind _selected = sdk::leaderboard::BoardKind::All;
  int _request = 0;  // answers to an earlier tab are dropped
  std::array<std::string, ROWS> _runPaths{};
  int _chosenRow = -1;
  bool _controls = false;  // the panel's buttons take taps (it is shown)
  // Answers that arrive after the view is gone find this expired.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// "1234.5 m" for tenths of a metre.
std::string MetresText(int32_t tenths);

}  // namespace snowlark
