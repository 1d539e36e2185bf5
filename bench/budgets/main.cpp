// Prints one row per budget: name, measured, goal, ok or over.
//   budgets [--no-processes] [--only engine|physics|level|crowd|process]
// --no-processes skips the runs of the game program; --only measures one group.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/budgets/budget.h"
#include "platform/engine/base/log.h"

int main(int argc, char** argv) {
  engine::Log::SetEchoToStderr(false);
  // The game program sits beside the bench folder in the build tree.
  const std::filesystem::path build = std::filesystem::absolute(argv[0]).parent_path().parent_path();
  const std::string sniper = (build / "app" / "sniper").string();
  bool processes = true;
  std::string only;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--no-processes") processes = false;
    else if (argument == "--only" && i + 1 < argc) only = argv[++i];
    else {
      std::fprintf(stderr, "usage: budgets [--no-processes] [--only engine|physics|level|crowd|process]\n");
      return 0;
    }
  }
  auto wanted = [&](const char* group) { return only.empty() || only == group; };
  std::vector<budgets::Row> rows;
  auto add = [&](std::vector<budgets::Row> part) {
    for (budgets::Row& row : part) rows.push_back(std::move(row));
  };
  if (wanted("engine")) add(budgets::EngineRows());
  if (wanted("physics")) add(budgets::PhysicsRows());
  const int level = wanted("level") || (processes && wanted("process")) ? budgets::BusiestLevel() : 0;
  if (wanted("level")) add(budgets::LevelRows(level));
  if (wanted("crowd")) add(budgets::CrowdRows());
  if (processes && wanted("process")) add(budgets::ProcessRows(sniper, level));

  // The name column is as wide as the longest name, so the figures line up.
  int nameWidth = 6;
  for (const budgets::Row& row : rows) nameWidth = std::max(nameWidth, static_cast<int>(row.name.size()));
  std::printf("%-*s %14s %14s  %s\n", nameWidth, "budget", "measured", "goal", "");
  for (const budgets::Row& row : rows) {
    char measured[32], goal[32];
    std::snprintf(measured, sizeof measured, "%.3g%s", row.measured, row.unit.c_str());
    std::snprintf(goal, sizeof goal, "%s %.3g%s", row.atMost ? "<=" : ">=", row.goal, row.unit.c_str());
    const char* verdict = row.informational ? "" : row.ok() ? "ok" : "over";
    std::printf("%-*s %14s %14s  %-4s  %s\n", nameWidth, row.name.c_str(), measured, row.informational ? "-" : goal, verdict,
                row.note.c_str());
  }
  std::fflush(stdout);
  return 0;
}
