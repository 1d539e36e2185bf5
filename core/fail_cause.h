// Why a level was lost: the rule that failed it, with a short fixed name for
// the headless result line ("cause") and one line for the fail panel.
//   bystander  the player's shot (or a blast it set off) killed a bystander
//   protected  an enemy killed the character the level asks the player to keep safe
//   escaped    an alerted target got away along its escape path
//   headshot   the last target of a head-shot level was hit in the body and got away
//   time       a target walked to the end of its route before it was shot
//   other      a failure no rule names (a scripted call)
#pragma once

#include <string>
#include <string_view>

enum class FailCause { Other, Bystander, Protected, Escaped, HeadShot, Time };

// The result line's name of `cause`.
const char* FailCauseName(FailCause cause);

// Every cause in the order above, for --help and the tests.
inline constexpr FailCause kAllFailCauses[] = {FailCause::Bystander, FailCause::Protected, FailCause::Escaped,
                                               FailCause::HeadShot,  FailCause::Time,      FailCause::Other};

// The fail panel's line: what happened, naming the character when there is one.
std::string FailCauseLine(FailCause cause, std::string_view character);
