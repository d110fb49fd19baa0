#pragma once
// The game-services platform's leaderboard screen, drawn as a panel of the running interface:
// a title, a fixed number of rows (rank, name, score) and a close button bound to Close. The
// platform fills and shows it; rows past the scores given are hidden.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/store/score_table.h"
#include "engine/ui/text.h"

namespace engine {

class LeaderboardScreen : public Component {
 public:
  Ref<Text> boardTitle;                  // shows the board's id
  std::vector<ObjectRef> rows;           // row i shows score i; hidden when there is none
  std::vector<Ref<Text>> rowRanks, rowNames, rowScores;
  ObjectRef emptyNote;                   // shown when the board has no score yet

  // Fills the rows from the scores (best first) and activates this object.
  void show(std::string_view board, const std::vector<ScoreEntry>& scores);
  // Deactivates this object.
  void close();
  int rowCount() const { return static_cast<int>(rows.size()); }
};

}  // namespace engine
