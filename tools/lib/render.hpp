// The words of the tools' reports: every table (one writer, as text and as
// markdown), the counts, times and sizes, and the stress report's lines, made
// from the workflows' typed results. Nothing decides anything by reading what
// is made here.
#pragma once

#include <string>
#include <vector>

#include "tools/lib/package.hpp"
#include "tools/lib/script.hpp"
#include "tools/lib/strength.hpp"
#include "tools/lib/workflows.hpp"

namespace tk::render {

// ---- A judged cell's words (cell_words.cpp; judge_input fills Cell::text
// and Judgement::reference_note with them once the input is judged)

// "agrees", "bad-input error", "signal SEGV" for a program; "ok (not
// byte-identical: no final newline)", "wrong answer (answer 3)", "runtime
// error (exit 3)", "not judged: ..." for a solution.
std::string cell_text(const LineUp& lineup, const Judgement& j, std::size_t entry);
// "" when the reference asked answered, else "the reference NAME was killed
// by signal SEGV, so OTHER answers" and the like.
std::string reference_note(const LineUp& lineup, const Judgement& j);

// ---- Tables

// Columns padded to their widths and set two spaces apart. `width` starts at
// `min_width` per column (0 where not given) and grows with fit().
struct TextTable {
  std::vector<std::size_t> width;
  explicit TextTable(std::size_t columns, const std::vector<std::size_t>& min_width = {});
  void fit(const std::vector<std::string>& row);
  // The row with every column padded; `trim` drops the spaces at its end.
  std::string line(const std::vector<std::string>& row, bool trim = true) const;
};
// Fits every row, then writes each as a line.
std::string text_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows);
// "| a | b |", "|---|---|", then one line per row.
std::string markdown_table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows);

// ---- Figures

std::string seconds(double s);  // "12.5 ms", "1.25 s"
std::string mib(long kb);       // "3.2 MiB"

// ---- Stress

// The stress report's text: the summary when every case held, else the
// failure, its shrinking and where it was saved.
std::string stress_text(const LineUp& lineup, const StressOptions& o, const StressReport& report);
// "a time-out", "a solution's wrong answer", ...
std::string failure_words(const StressFailure& f);
// The lines of every failure on one judgement: the violations, then each
// solution whose outcome breaks its tag.
std::vector<std::string> failure_lines(const LineUp& lineup, const Judgement& j);

// ---- One input side by side

// The answers next to each other (one row per answer, a column per entry),
// how each run ended, the verdict, the reference, each solution's outcome
// and the result. Made from the whole runs, before they are trimmed.
std::string side_by_side_text(const LineUp& lineup, const SideBySideOptions& o, const Judgement& j);

// ---- The invocation table

// The table as the terminal shows it, with the header, the notes, the
// summary lines and where the markdown went (and, first, what was removed).
std::string invocations_text(const LineUp& lineup, const InvocationsOptions& o, const InvocationsReport& report);
// The same as markdown, with the script's test lines.
std::string invocations_markdown(const LineUp& lineup, const InvocationsOptions& o,
                                 const std::vector<std::string>& test_lines, const InvocationsReport& report);

// ---- Test scripts

// "PROG was killed by signal SEGV (its first line on standard error)",
// "PROG did not finish within 60000 ms on its second run", ...: why a run
// line's program gave no test. A run the tool stopped (an interrupt) is
// never worded as an exit status.
std::string generator_failure(const script::GeneratorFailure& f);

// ---- The package

// pp-package's lines for standard output, in order: the work folders of
// killed runs removed, the tests, the accepted programs' times, the limits,
// each solution's verdict, the time rules a solution breaks, what was written.
std::vector<std::string> package_lines(const PackageReport& r);

// ---- Strength (strength_words.cpp)

// The figure in one line: "the tests reject 181 of 190 mutants of
// peel_waves_bucket that are not likely equivalent (95.3 %); 6 likely
// equivalent, 12 not compiled".
std::string strength_figure(const strength::Result& r);
// Everything pp-strength prints: the figure, the tests to add, the likely
// equivalent mutants, then every mutant with what became of it.
std::string strength_text(const strength::Result& r, std::size_t width = 80);

}  // namespace tk::render
