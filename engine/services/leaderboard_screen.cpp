/*
 * Fills a panel of existing scene objects from a list of scores and switches the panel's object on
 * or off. show takes the list as already sorted, since a score's position becomes its rank; close
 * leaves the old texts in place for the next show to overwrite.
 */
#include "engine/services/leaderboard_screen.h"

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"

namespace engine {

REDOUBT_COMPONENT(LeaderboardScreen) {
  t.field("boardTitle", &LeaderboardScreen::boardTitle);
  t.field("rows", &LeaderboardScreen::rows);
  t.field("rowRanks", &LeaderboardScreen::rowRanks);
  t.field("rowNames", &LeaderboardScreen::rowNames);
  t.field("rowScores", &LeaderboardScreen::rowScores);
  t.field("emptyNote", &LeaderboardScreen::emptyNote);
  t.method("Close", &LeaderboardScreen::close);
}

namespace {

// A label list may be shorter than rows; the missing label is then skipped.
void setLabel(const std::vector<Ref<Text>>& labels, size_t i, std::string_view text) {
  if (i < labels.size()) {
    if (Text* t = labels[i].get()) t->setText(text);
  }
}

}  // namespace

void LeaderboardScreen::show(std::string_view board, const std::vector<ScoreEntry>& scores) {
  if (Text* t = boardTitle.get()) t->setText(board);
  // With 5 rows and 3 scores, rows 0 to 2 get ranks 1 to 3 and the others are hidden.
  for (size_t i = 0; i < rows.size(); ++i) {
    bool filled = i < scores.size();
    if (SceneObject* row = rows[i].get()) row->setActive(filled);
    if (!filled) continue;
    setLabel(rowRanks, i, std::to_string(i + 1));
    setLabel(rowNames, i, scores[i].name);
    setLabel(rowScores, i, std::to_string(scores[i].score));
  }
  if (SceneObject* note = emptyNote.get()) note->setActive(scores.empty());
  object().setActive(true);
}

void LeaderboardScreen::close() { object().setActive(false); }

}  // namespace engine
