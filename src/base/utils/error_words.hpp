// Whether a text names trouble: the one table of what tools print when they fail, found through rare bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace zantibrel {

// Whether the text holds an error word, the marks by which a reader finds
// what went wrong, each in any ASCII case:
// - error, fail, fatal, panic, exception, traceback, denied, refused, and
//   ERR!, also inside a longer word ("failed", "ERRORS", "RuntimeError");
// - cannot, can't, could not, couldn't, unable to, not found, no such file,
//   not defined, segmentation fault, core dumped, aborted, timed out,
//   conflict, rejected, forbidden, unauthorized, non-zero, each where no
//   letter stands right before it ("conflicts" counts);
// - undefined, invalid and killed as words of their own, not inside a longer
//   word or a name in code ("invalidate", "skilled", "undefined_total");
// - exit, exited, followed by "code", "status" or "with" and a status other
//   than 0 ("exit code 1", "exited with code '2'", "exit status: 3");
// - a line opening "E: " (apt) or "E" and two blanks (pytest's "E   assert"),
//   upper case only.
// Text holding one is kept where a compaction would drop it.
bool holds_error_word(std::string_view text);
// Where the leftmost such mark starts, or npos where the text holds none.
// The text's start counts as a line's.
std::size_t find_error_word(std::string_view text);
// Where the mark find_error_word found at `at` ends: past the mark itself
// ("fail" of "failed", "E" of "E: "), or past the status of an exit ("exit
// code 2").
std::size_t error_word_end(std::string_view text, std::size_t at);
// Whether the text states that a process ended with a status other than 0:
// "exit" or "exited" opening a word, then the words of that rule and the
// status ("script returned exit code 1", "Bash exited with code '2'",
// "exited with 2."). A runner writes it when a step failed.
bool states_failing_exit_status(std::string_view text);
// Whether a line names trouble: it holds an error word outside its tallies
// of no failures ("Tests run: 5, Failures: 0" names none).
bool names_trouble(std::string_view line);
// The same for a line known to hold an error word: whether one stands
// outside its tallies of no failures.
bool error_word_names_trouble(std::string_view line);

// Whether the word that starts at `at` stands as a word of its own: no
// letter right before it, or it opens a part of a name written in CamelCase
// ("Error" of "RuntimeError" and of "IOError").
bool opens_a_word_or_name_part(std::string_view text, std::size_t at);
// Whether a line says trouble in a word of its own: names_trouble, where
// an error word that opens a word or a CamelCase part stands outside its
// tallies of no failures ("errors", "failed", "RuntimeError"), not one
// inside another word ("liberror-perl", "xfailed") nor inside a file's, a
// flag's, an identifier's or a package's name ("rm -f error.log",
// "-Wno-error=unused", "error_utils", "ErrorHandler", "error-chain"). What
// a count of error lines counts; a line kept readable for its trouble may
// say none.
bool says_trouble_in_words(std::string_view line);

}  // namespace zantibrel
