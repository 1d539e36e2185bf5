/*
 * Maps a fail cause to its fixed short name or to the sentence shown to the player, with a switch
 * for each.
 */
#include "core/fail_cause.h"

const char* FailCauseName(FailCause cause) {
  switch (cause) {
    case FailCause::Bystander: return "bystander";
    case FailCause::Protected: return "protected";
    case FailCause::Escaped: return "escaped";
    case FailCause::HeadShot: return "headshot";
    case FailCause::Time: return "time";
    case FailCause::Other: return "other";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch,
  // compilers can warn when a new cause is left out.
  return "other";
}

std::string FailCauseLine(FailCause cause, std::string_view character) {
  // Copied into a string because + does not join a literal and a string_view. An empty character
  // selects the wording without a name: Escaped with "Guard" gives "A target escaped: Guard.",
  // without it "A target escaped."
  const std::string who(character);
  const bool named = !who.empty();
  switch (cause) {
    case FailCause::Bystander: return named ? "A bystander was hit: " + who + "." : "A bystander was hit.";
    case FailCause::Protected: return named ? who + " was killed. Keep them safe." : "A protected character was killed.";
    case FailCause::Escaped: return named ? "A target escaped: " + who + "." : "A target escaped.";
    case FailCause::HeadShot:
      return named ? "The last target needed a head shot: " + who + " got away." : "The last target needed a head shot.";
    case FailCause::Time: return named ? "Time ran out: " + who + " left before the shot." : "Time ran out.";
    case FailCause::Other: return "The mission was lost.";
  }
  return "The mission was lost.";
}
