// The restore memo: the places of the current text's '$' bytes and the shared steps' answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zantibrel {

// Restore steps look for their markers, most of which begin with '$', in
// the same text one after another: in the rehydration's current text, the
// places of its '$' bytes are listed once and each search visits only them.
//
// Several plugins share one restore step. Asked again about the text it
// already found nothing to do in, such a step would scan the whole text
// again for the same answer. While a rehydration runs on a thread, it
// remembers which shared steps answered "unchanged" for the text as it now
// stands; replacing the text forgets every answer.

// Marks the thread as rehydrating; on leaving, every answer is forgotten.
class RestoreMemoScope {
public:
    RestoreMemoScope();
    ~RestoreMemoScope();
    RestoreMemoScope(const RestoreMemoScope&) = delete;
    RestoreMemoScope& operator=(const RestoreMemoScope&) = delete;
};

// Called by the rehydration with the text its restore steps are asked about
// from now on, whenever it has been replaced: every answer is forgotten.
void restore_text_replaced(std::string_view text);

// Called by the rehydration once it has ended the current text with one line
// feed, which may have moved it to `text`: every answer is forgotten, but
// the lists are kept, as only what follows its last few '$' bytes changes.
void restore_text_gained_line_feed(std::string_view text);

// A shared restore step names itself by the address of an object of its
// own. Whether it answered "unchanged" for exactly this text: the view must
// be the rehydration's current text itself, not a copy or a part of it.
bool answered_unchanged(std::string_view text, const void* step);
// Remembers that the step answered "unchanged" for this text (when it is the
// rehydration's current text).
void remember_unchanged(std::string_view text, const void* step);

// How many bytes of a '$' and what follows it the search below hands to its
// test.
inline constexpr std::size_t kDollarHeadBytes = 5;

// Whether a '$' may start what a search looks for, judged from its head:
// the '$' and the bytes after it, at most kDollarHeadBytes in all and fewer
// at the end of the text. A head cut short by the limit must not be
// refused when a longer one could be accepted.
using DollarHeadTest = std::function<bool(std::string_view head)>;

// The first '$' at or after `from` whose head `may_start` accepts, or npos.
// In the rehydration's current text the heads come from the list of its '$'
// places, so the text itself is read only where a head is accepted.
std::size_t find_dollar_where(std::string_view text, std::size_t from, const DollarHeadTest& may_start);

// Whether searches for '$' in this text go through what the rehydration
// notes of its current text (listed on first need): false for any other
// text, which a search reads as it stands, so that a test of each head
// there only repeats what the caller checks of the bytes after a '$' found.
bool searches_noted_dollars(std::string_view text);

// Exactly text.find(marker, from). A marker that begins with '$', looked
// for in the rehydration's current text, is sought only where a '$' stands.
std::size_t find_marker(std::string_view text, std::string_view marker, std::size_t from = 0);

// Exactly part.find('\r', from). For a part of the rehydration's current
// text, once its '$' places are listed (or found too dense to list), the
// carriage returns listed in the same pass answer without reading the part.
std::size_t find_carriage_return(std::string_view part, std::size_t from = 0);

// While the rehydration asks a restore step about its current text, it lends
// the step that text's own memory: a step that rewrites some lines of a text
// of many megabytes may then move the stretches it keeps within that memory
// instead of copying the whole text into fresh memory, every page of which
// costs a fault on the one thread that writes it.
class RestoreTextLoan {
public:
    explicit RestoreTextLoan(std::string& text);
    ~RestoreTextLoan();
    RestoreTextLoan(const RestoreTextLoan&) = delete;
    RestoreTextLoan& operator=(const RestoreTextLoan&) = delete;
    // Whether a writer took the text: its memory now holds the step's result,
    // and the lent string is left empty.
    bool taken() const;

private:
    std::string* previous_;
    bool previous_taken_;
};

// Whether a writer may take the memory of the text it restores, where that
// text is the one lent (see RestoreTextLoan). Only a step that returns the
// writer's result as soon as it has finished, and reads its text no more,
// may let it.
enum class SourceMemory { kept, may_be_taken };

// Writes the result of a restore step from stretches of the text it
// restores and pieces of its own. When that text is the rehydration's
// current one and its '$' bytes are listed, the lists of the result are
// made as it is written (the entries of each stretch moved, each piece
// searched) and taken over when the finished result becomes the current
// text, so that nobody reads it whole again to list them. `out` starts
// empty; everything appended to it must go through the writer, or the
// lists are not taken.
struct RestoreMemoState;

class ListedTextWriter {
public:
    // With SourceMemory::may_be_taken and a large lent source, nothing is
    // written to `out` until finish(), which then holds the whole result.
    ListedTextWriter(std::string_view source, std::string& out, SourceMemory memory = SourceMemory::kept);
    ListedTextWriter(const ListedTextWriter&) = delete;
    ListedTextWriter& operator=(const ListedTextWriter&) = delete;

    std::size_t size() const { return rearranging() ? size_ : out_.size(); }
    // Room for `bytes` more in one allocation, for a step that knows how much
    // it is about to write: growing piece by piece could double a large buffer.
    void reserve_more(std::size_t bytes);
    // Appends a part of the source; any other text is written as a piece.
    void copy(std::string_view part);
    // Appends bytes of the step's own.
    void write(std::string_view piece);
    // Writes the bytes `move` keeps of `part`, a stretch of the source read
    // after all before it: `move` writes them in order from `to` on and
    // returns how many, reading each byte before it writes at its place, as
    // `to` may lie within the part's own memory, at or before its start.
    // Where the writer may let it write straight into the lent text (it
    // places its result there and lists nothing, the part is long, and the
    // result so far ends at or before it), true; otherwise nothing is
    // written, and the step copies the stretches it keeps one by one: a text
    // of millions of short lines would otherwise cost a note and a move each.
    using KeptBytesMove = std::function<std::size_t(char* to)>;
    bool move_kept_bytes(std::string_view part, const KeptBytesMove& move);
    // Appends bytes of the step's own that it made of `part`, a stretch of
    // the source it has read whole and will read no more of: where the writer
    // places its result in the lent text, the piece is long, and the result
    // with it ends at or before the end of the part, the piece is placed
    // there at once, rather than held as a piece beside the text and the
    // step's own rewrite of a long line.
    void write_in_place_of(std::string_view piece, std::string_view part);
    // The step will read no part of the source before the end of `part`
    // again (a line it has rewritten): what was written for it may be placed.
    void passed(std::string_view part);
    // The result is complete: its lists wait for it to become the current
    // text (if it changes before that, they are not taken).
    void finish();

private:
    // A stretch of the result: bytes of the source, or of the pieces written.
    struct Stretch {
        std::size_t from;
        std::size_t size;
        bool written;
    };

    bool rearranging() const { return lent_ != nullptr; }
    // Notes a stretch of the result to be placed by finish().
    void note_stretch(std::size_t from, std::size_t size, bool written);
    // Whether a stretch of the source is written as a piece rather than noted.
    bool takes_as_piece(std::size_t from, std::size_t size) const;
    // Places the stretches noted so far in the lent text's own memory, after
    // those placed before, and forgets them.
    void place_noted();
    // Does so once enough is noted, where it may.
    void place_when_due();
    // Makes the result from the noted stretches: in the lent text's own
    // memory where the result fits it, else in `out`.
    void place_stretches();
    // Makes the result in the pieces' own memory, which has room for it.
    void place_within_pieces();
    bool listing() const;
    // Lists the '$' bytes and carriage returns of a piece about to be
    // written; false when the lists would grow too dense to be worth it.
    bool list_piece(std::string_view piece);
    // The result is not listed: the lists made so far are dropped.
    void stop_listing();

    std::string_view source_;
    std::string& out_;
    // The thread's memo, found once: every piece written consults it.
    RestoreMemoState* memo_;
    std::uint64_t id_ = 0;
    // Where in the current text's lists the last stretch ended.
    std::size_t next_dollar_ = 0;
    std::size_t next_carriage_return_ = 0;
    // While rearranging: the lent text, the result's stretches in order not
    // yet placed, the bytes written since the last were, the result's size,
    // how much of it stands placed at the start of the lent text, and where
    // the last stretch read from the source ended.
    std::string* lent_ = nullptr;
    std::vector<Stretch> stretches_;
    std::string written_;
    std::size_t size_ = 0;
    std::size_t placed_ = 0;
    std::size_t read_to_ = 0;
};

}  // namespace zantibrel
