// Reads the "stats: key=value ..." line a run with --stats prints.
#pragma once

#include <map>
#include <string>

// The figures of the first statistics line in `output`, by name; empty without one.
std::map<std::string, double> ReadStatsLine(const std::string& output);
