// Prints one row per budget: name, measured, goal, ok or over.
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
  const bool quick = argc > 1 && std::string(argv[1]) == "--no-processes";
  std::vector<budgets::Row> rows;
  auto add = [&](std::vector<budgets::Row> part) {
    for (budgets::Row& row : part) rows.push_back(std::move(row));
  };
  add(budgets::EngineRows());
  add(budgets::PhysicsRows());
  const int level = budgets::BusiestLevel();
  add(budgets::LevelRows(level));
  if (!quick) add(budgets::ProcessRows(sniper, level));

  std::printf("%-58s %14s %14s  %s\n", "budget", "measured", "goal", "");
  for (const budgets::Row& row : rows) {
    char measured[32], goal[32];
    std::snprintf(measured, sizeof measured, "%.3g%s", row.measured, row.unit.c_str());
    std::snprintf(goal, sizeof goal, "%s %.3g%s", row.atMost ? "<=" : ">=", row.goal, row.unit.c_str());
    const char* verdict = row.informational ? "" : row.ok() ? "ok" : "over";
    std::printf("%-58s %14s %14s  %-4s  %s\n", row.name.c_str(), measured, row.informational ? "-" : goal, verdict,
                row.note.c_str());
  }
  std::fflush(stdout);
  return 0;
}
