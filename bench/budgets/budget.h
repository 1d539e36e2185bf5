// The budgets: each one a figure measured against its baseline in the same
// run on the same machine, with its goal. A row is "ok" when the figure meets
// the goal. The program prints the table and always exits 0.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace budgets {

struct Row {
  Row(std::string name_, double measured_, std::string unit_, double goal_, bool atMost_ = true)
      : name(std::move(name_)), measured(measured_), unit(std::move(unit_)), goal(goal_), atMost(atMost_) {}
  std::string name;
  double measured = 0.0;
  std::string unit;        // printed after the figure: "x", "/frame", "us", "ms"
  double goal = 0.0;
  bool atMost = true;      // the figure must stay at or below the goal (else at or above)
  std::string note;        // what the figure is made of
  bool informational = false;  // a figure printed beside the budgets, with no goal
  bool ok() const { return atMost ? measured <= goal : measured >= goal; }
};

// Best (lowest) seconds per call of `work` over a few timed repeats of
// `calls` calls each: the minimum is the figure least disturbed by other
// work on a shared machine.
double SecondsPerCall(const std::function<void()>& work, int calls, int repeats = 7);

std::vector<Row> EngineRows();    // frame loop and routines
std::vector<Row> PhysicsRows();   // ray casts
// The shipped level with the most components once loaded.
int BusiestLevel();
std::vector<Row> LevelRows(int level);  // allocations, frame time, saves
std::vector<Row> CrowdRows();           // the load of a level crowded with characters
// The campaign, start times and peak memory, from the game program at `sniper`.
std::vector<Row> ProcessRows(const std::string& sniper, int busiestLevel);
// The window's frame time on that level, high, auto and low graphics and the floor of the picture, on the X server at `display`.
std::vector<Row> WindowFrameRows(const std::string& sniper, int busiestLevel, const std::string& display,
                                 const std::string& dataDir);

}  // namespace budgets
