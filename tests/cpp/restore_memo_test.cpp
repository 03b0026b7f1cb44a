#include "core/restore_memo/restore_memo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "address_space_cap.hpp"
#include "core/restore_limits/restore_stop.hpp"
#include "lent_text_writing.hpp"

namespace zantibrel {
namespace {

using testing::AddressSpaceCap;

constexpr char kStep = 0;
constexpr char kOtherStep = 0;

// Up to `most` random pieces, every other one on average a long run without
// '$' or carriage return, so that in most texts these are sparse enough to
// be listed and in some too dense.
std::string random_text(std::mt19937& random, std::span<const std::string_view> pieces, std::size_t most) {
    constexpr std::string_view kFiller = "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy";
    std::string text;
    for (std::size_t n = random() % most; n > 0; --n) text += random() % 2 ? kFiller : pieces[random() % pieces.size()];
    return text;
}

// The first '$' at or after `from` whose head the test takes, found by
// walking the text itself.
std::size_t plain_dollar_walk(std::string_view text, std::size_t from, const DollarHeadTest& test) {
    for (std::size_t at = text.find('$', from); at != std::string_view::npos; at = text.find('$', at + 1)) {
        if (test(text.substr(at, kDollarHeadBytes))) return at;
    }
    return std::string_view::npos;
}

TEST(RestoreMemo, RemembersAnswersForTheCurrentTextOnlyWithinAScope) {
    const std::string text = "a text of the rehydration";
    remember_unchanged(text, &kStep);
    EXPECT_FALSE(answered_unchanged(text, &kStep));
    {
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        EXPECT_FALSE(answered_unchanged(text, &kStep));
        remember_unchanged(text, &kStep);
        EXPECT_TRUE(answered_unchanged(text, &kStep));
        EXPECT_FALSE(answered_unchanged(text, &kOtherStep));
        const std::string copy = text;
        EXPECT_FALSE(answered_unchanged(copy, &kStep));
        EXPECT_FALSE(answered_unchanged(std::string_view(text).substr(1), &kStep));
        remember_unchanged(copy, &kOtherStep);
        EXPECT_FALSE(answered_unchanged(text, &kOtherStep));
        // The same memory holding another text after a replacement.
        restore_text_replaced(text);
        EXPECT_FALSE(answered_unchanged(text, &kStep));
        remember_unchanged(text, &kStep);
    }
    EXPECT_FALSE(answered_unchanged(text, &kStep));
}

// Within a scope the search of the current text walks its list of '$'; it
// must find exactly what a plain search finds, from every start, also in a
// text too dense with '$' to be listed and in a text that is not current.
TEST(RestoreMemo, FindMarkerFindsWhatAPlainSearchFinds) {
    const std::array<std::string_view, 11> pieces = {
        "$", "$W|", "$PY", "x", "\n", "|", "W", "P", "yyyyyyyyyyyyyyyyyyyy", "$PY|FL", "$W|A|"};
    const std::array<std::string_view, 10> markers = {"$",  "$W",  "$W|",   "$PY|",   "$P",
                                                      "$Q", "$WX", "$W|A|", "$PY|FL", "$W|A|$"};
    std::mt19937 random(5);
    for (int round = 0; round < 3000; ++round) {
        const std::string text = random_text(random, pieces, 24);
        const std::string copy = text;
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        for (const std::string_view marker : markers) {
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(find_marker(text, marker, from), std::string_view(text).find(marker, from))
                    << text << marker << from;
                ASSERT_EQ(find_marker(copy, marker, from), std::string_view(copy).find(marker, from));
            }
            // Searches going on from each find, as the restores make them.
            std::size_t listed = 0;
            for (std::size_t at = find_marker(text, marker); at != std::string_view::npos;
                 at = find_marker(text, marker, at + 1))
                ++listed;
            std::size_t plain = 0;
            for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) ++plain;
            ASSERT_EQ(listed, plain) << text << marker;
        }
    }
}

// A text too dense with '$' to list is searched a stride at a time: a
// marker standing across a stride's end is found where a plain search
// finds it.
TEST(RestoreMemo, FindMarkerInADenseTextFindsMarkersAcrossItsStrides) {
    const std::string_view marker = "$PY|FL";
    for (const std::size_t place : {std::size_t{0}, kRestoreStopStrideBytes - 3, kRestoreStopStrideBytes,
                                    2 * kRestoreStopStrideBytes - marker.size(), 3 * kRestoreStopStrideBytes - 1}) {
        std::string text(3 * kRestoreStopStrideBytes + 5, '$');
        text.replace(place, marker.size(), marker);
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        for (const std::size_t from : {std::size_t{0}, place, place + 1}) {
            ASSERT_EQ(find_marker(text, marker, from), std::string_view(text).find(marker, from)) << place;
        }
    }
}

// A '$' is handed to the test as its head, from the list where the text is
// current: the walk must stop where a plain walk over the text stops.
TEST(RestoreMemo, FindDollarWhereStopsWhereAPlainWalkStops) {
    const std::array<std::string_view, 8> pieces = {"$", "$P1", "$PK12", "$M", "x", "\n", "7", "yyyyyyyyyyyyyyyyyyyy"};
    const std::array<DollarHeadTest, 3> tests = {
        [](std::string_view head) { return head.size() >= 2 && head[1] == 'P'; },
        [](std::string_view head) { return head.size() < kDollarHeadBytes || head.ends_with('2'); },
        [](std::string_view head) { return head == "$M"; },
    };
    std::mt19937 random(9);
    for (int round = 0; round < 2000; ++round) {
        const std::string text = random_text(random, pieces, 24);
        const std::string copy = text;
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        for (const DollarHeadTest& test : tests) {
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(find_dollar_where(text, from, test), plain_dollar_walk(text, from, test)) << text << from;
                ASSERT_EQ(find_dollar_where(copy, from, test), plain_dollar_walk(copy, from, test));
            }
        }
    }
}

// A text found too dense with '$' part of the way through still answers for
// the '$' before that point, and a run of '$' is told from its few heads and
// their places, from any start: before, between and past the places of a
// head that stands more than once.
TEST(RestoreMemo, FindDollarWhereInATextDenseWithDollars) {
    constexpr std::size_t kRun = std::size_t{1} << 20;
    const std::string sparse_start = "$Q1 " + std::string(std::size_t{1} << 17, 'x');
    const std::string block = std::string(kRun, '$') + "Q1 ";
    const std::string blocks = block + block + block;
    const std::size_t last_of_run = kRun - 1;
    struct Case {
        std::string text;
        std::string_view head;
        std::size_t from;
        std::size_t found;
    };
    const std::vector<Case> cases = {
        {sparse_start + std::string(kRun, '$'), "$Q1 x", 0, 0},
        {sparse_start + std::string(kRun, '$') + "$Q2", "$Q2", 0, sparse_start.size() + kRun},
        {std::string(kRun, '$'), "$$", 0, kRun - 2},
        {std::string(kRun, '$'), "$", 0, kRun - 1},
        {std::string(kRun, '$'), "$Q", 0, std::string_view::npos},
        {blocks, "$Q1 $", 0, last_of_run},
        {blocks, "$Q1 $", last_of_run + 1, block.size() + last_of_run},
        {blocks, "$Q1 $", block.size() + last_of_run + 1, std::string_view::npos},
        {blocks, "$Q1 ", 0, 2 * block.size() + last_of_run},
        {blocks, "$Q1 ", 2 * block.size() + last_of_run + 1, std::string_view::npos},
    };
    for (const auto& c : cases) {
        const RestoreMemoScope scope;
        restore_text_replaced(c.text);
        const DollarHeadTest is_head = [&](std::string_view head) { return head == c.head; };
        EXPECT_EQ(find_dollar_where(c.text, c.from, is_head), c.found) << c.head << " from " << c.from;
    }
}

// A text dense with '$' that a stored result built by repeating a few lines
// is noted from its first lines and its last two copies: every head, each
// head's last place, and the heads the end of the last copy changes are
// found as a walk of every '$' finds them.
TEST(RestoreMemo, FindDollarWhereInADenseTextOfRepeatedLines) {
    const std::string block = "$A|x\nq$B\n";
    std::string text;
    for (int i = 0; i < 300000; ++i) text += block;
    text += "$C|z\n$B";
    const std::size_t last_copy = text.size() - 7 - block.size();
    const auto walked = [&](std::string_view head, std::size_t from) {
        for (std::size_t at = text.find('$', from); at != std::string::npos; at = text.find('$', at + 1)) {
            if (text.substr(at, kDollarHeadBytes) == head) return at;
        }
        return std::string::npos;
    };
    struct Case {
        std::string_view head;
        std::size_t from;
    };
    const std::vector<Case> cases = {
        {"$A|x\n", 0},
        {"$A|x\n", last_copy},
        {"$A|x\n", last_copy + 1},
        {"$B\n$A", 0},
        {"$B\n$A", last_copy - 3},
        {"$B\n$A", last_copy - 2},
        {"$B\n$C", 0},
        {"$C|z\n", 0},
        {"$B", 0},
        {"$B\n$A", 2 * block.size() + 1},
    };
    for (const auto& c : cases) {
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        const DollarHeadTest is_head = [&](std::string_view head) { return head == c.head; };
        EXPECT_EQ(find_dollar_where(text, c.from, is_head), walked(c.head, c.from)) << c.head << " from " << c.from;
        EXPECT_EQ(find_marker(text, c.head, c.from), text.find(c.head, c.from)) << c.head << " from " << c.from;
    }
}

// The carriage returns listed beside the '$' answer for every part of the
// current text, also where the text holds too many of them to be listed,
// and a part of another text is searched as it is.
TEST(RestoreMemo, FindCarriageReturnFindsWhatAPlainSearchFinds) {
    const std::array<std::string_view, 7> pieces = {
        "$", "\r", "\r\n", "x", "\n", "$W|", "yyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"};
    std::mt19937 random(11);
    for (int round = 0; round < 600; ++round) {
        const std::string text = random_text(random, pieces, 24);
        const std::string copy = text;
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        find_marker(text, "$");
        const std::string_view current = text;
        for (int cut = 0; cut < 16; ++cut) {
            const std::size_t begin = random() % (text.size() + 1);
            const std::size_t end = begin + random() % (text.size() - begin + 1);
            const std::string_view part = current.substr(begin, end - begin);
            const std::string_view other = std::string_view(copy).substr(begin, end - begin);
            for (std::size_t from = 0; from <= part.size() + 1; ++from) {
                ASSERT_EQ(find_carriage_return(part, from), part.find('\r', from)) << text << begin << end << from;
                ASSERT_EQ(find_carriage_return(other, from), other.find('\r', from));
            }
        }
    }
}

// Every search of a result written through the writer, once it is the
// current text, finds what a plain search of it finds: the lists moved from
// the stretches and found in the pieces, when they are taken, and the
// text's own when bytes were appended to the result past the writer.
TEST(RestoreMemo, ListsOfAWrittenResultFindWhatAPlainSearchFinds) {
    const std::array<std::string_view, 8> pieces = {"$", "$W|A|", "\r", "\r\n", "x", "\n", "$PK1", "$PY|FL"};
    const std::array<std::string_view, 6> markers = {"$", "$W|A|", "$PY|FL", "$P", "$W|A|$", "$PK1\r"};
    std::mt19937 random(13);
    for (int round = 0; round < 1500; ++round) {
        const std::string source = random_text(random, pieces, 16);
        const RestoreMemoScope scope;
        restore_text_replaced(source);
        find_marker(source, "$");
        std::string out;
        ListedTextWriter writer(source, out);
        for (std::size_t n = random() % 12; n > 0; --n) {
            const std::size_t begin = random() % (source.size() + 1);
            const std::size_t end = begin + random() % (source.size() - begin + 1);
            if (random() % 3 == 0) {
                writer.write(pieces[random() % pieces.size()]);
            } else {
                writer.copy(std::string_view(source).substr(begin, end - begin));
            }
        }
        // Bytes appended past the writer, before or after it finished.
        if (random() % 8 == 0) out += "$PK1\r";
        writer.finish();
        if (random() % 8 == 0) out += "$W|A|\r";
        const std::string_view result = out;
        restore_text_replaced(result);
        for (const std::string_view marker : markers) {
            for (std::size_t from = 0; from <= result.size() + 1; ++from) {
                ASSERT_EQ(find_marker(result, marker, from), result.find(marker, from)) << result << marker << from;
            }
        }
        for (std::size_t from = 0; from <= result.size() + 1; ++from) {
            ASSERT_EQ(find_carriage_return(result, from), result.find('\r', from)) << result << from;
        }
    }
}

// Written pieces of every length up to well past a word, with '$' bytes,
// carriage returns and bytes a bit away from either anywhere in them: the
// lists of the result find what a plain search finds.
TEST(RestoreMemo, ListsOfWrittenPiecesOfAnyLengthFindWhatAPlainSearchFinds) {
    constexpr std::string_view kBytes = "$\r\n%\x0c\xa4\x8dyyyyyyyy";
    std::mt19937 random(17);
    for (int round = 0; round < 600; ++round) {
        // Long enough for the result's lists to stay sparse, and so be handed on.
        const std::string source(4096, 'x');
        const RestoreMemoScope scope;
        restore_text_replaced(source);
        find_marker(source, "$");
        std::string out;
        ListedTextWriter writer(source, out);
        writer.copy(source);
        for (std::size_t n = random() % 6; n > 0; --n) {
            std::string piece(random() % 80, 'y');
            for (char& byte : piece) byte = kBytes[random() % kBytes.size()];
            writer.write(piece);
            writer.copy(std::string_view(source).substr(0, random() % 3));
        }
        writer.finish();
        const std::string_view result = out;
        restore_text_replaced(result);
        for (std::size_t from = 0; from <= result.size(); ++from) {
            ASSERT_EQ(find_marker(result, "$", from), result.find('$', from)) << from;
            ASSERT_EQ(find_carriage_return(result, from), result.find('\r', from)) << from;
        }
    }
}

// Once the current text gains a final line feed, the lists kept for it
// answer as a plain search of the new text does: the '$' bytes just before
// the end are now followed by the line feed, in a listed text and in one too
// dense with '$' to list (a long run of '$' in front), grown in place or
// moved.
TEST(RestoreMemo, ListsKeptAcrossAFinalLineFeedFindWhatAPlainSearchFinds) {
    const std::array<std::string_view, 7> pieces = {"$", "$$", "$W|", "x", "\n", "\r", "$PK1"};
    const std::array<std::string_view, 8> markers = {"$", "$\n", "$$\n", "$$$$\n", "$W|\n", "$PK1\n", "$W|", "$x"};
    const std::array<DollarHeadTest, 3> tests = {
        [](std::string_view head) { return head.ends_with('\n'); },
        [](std::string_view head) { return head.size() < kDollarHeadBytes; },
        [](std::string_view head) { return head == "$$$$$"; },
    };
    std::mt19937 random(17);
    for (int round = 0; round < 1500; ++round) {
        std::string text = round % 3 == 0 ? std::string(4096, '$') : std::string();
        text += random_text(random, pieces, 12);
        if (text.empty() || text.back() == '\n') text += '$';
        if (round % 2 == 0) text.shrink_to_fit();
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        find_marker(text, "$");
        find_dollar_where(text, 0, tests[0]);
        text += '\n';
        restore_text_gained_line_feed(text);
        for (const std::string_view marker : markers) {
            for (std::size_t from = text.size() > 64 ? text.size() - 64 : 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(find_marker(text, marker, from), std::string_view(text).find(marker, from))
                    << text << marker << from;
            }
            ASSERT_EQ(find_marker(text, marker), std::string_view(text).find(marker)) << text << marker;
        }
        for (const DollarHeadTest& test : tests) {
            for (const std::size_t from : {std::size_t{0}, text.size() / 2, text.size() > 8 ? text.size() - 8 : 0}) {
                ASSERT_EQ(find_dollar_where(text, from, test), plain_dollar_walk(text, from, test)) << text << from;
            }
        }
        ASSERT_EQ(find_carriage_return(text), text.find('\r')) << text;
    }
}

TEST(RestoreMemo, ListsOfAResultStaySmallWhereItsPiecesAreDenseWithDollars) {
    // A value of '$' bytes written into a restored text: listing each one
    // would take sixteen times the value's size.
    const std::string source = "$P1 and some words after it that hold no dollar at all\n";
    const std::string piece(std::size_t{32} << 20, '$');
    const RestoreMemoScope scope;
    restore_text_replaced(source);
    find_marker(source, "$");
    std::string out;
    {
        const AddressSpaceCap cap(std::size_t{256} << 20);
        ListedTextWriter writer(source, out);
        writer.write(piece);
        writer.copy(std::string_view(source).substr(3));
        writer.finish();
    }
    restore_text_replaced(out);
    EXPECT_EQ(find_marker(out, "$P"), std::string_view::npos);
    EXPECT_EQ(find_marker(out, "$", piece.size() - 1), piece.size() - 1);
    EXPECT_EQ(find_carriage_return(out), std::string_view::npos);
}

// The lists of a text of a megabyte or more, made on all cores piece by
// piece, find what a plain search finds: '$' bytes whose following bytes lie
// in the next piece, carriage returns at the text's end, and texts too dense
// with '$' or carriage returns to list, which the pass in turn handles.
TEST(RestoreMemo, ListsOfALargeTextFindWhatAPlainSearchFinds) {
    constexpr std::size_t kPiece = std::size_t{1} << 18;
    struct Case {
        const char* name;
        std::size_t dollars_every;
        std::size_t carriage_returns_every;
    };
    const std::array<Case, 4> cases = {{
        {"sparse", 4099, 997},
        {"dense with '$'", 7, 997},
        {"dense with carriage returns", 4099, 5},
        {"without either", 0, 0},
    }};
    const std::array<std::string_view, 5> markers = {"$", "$W|", "$PK1", "$x", "$W|\r"};
    std::mt19937 random(31);
    for (const Case& c : cases) {
        std::string text((std::size_t{1} << 20) + 3, 'y');
        for (std::size_t at = 1; c.dollars_every && at < text.size(); at += c.dollars_every) text[at] = '$';
        for (std::size_t at = 2; c.carriage_returns_every && at < text.size(); at += c.carriage_returns_every) {
            text[at] = '\r';
        }
        // Heads cut by a piece's end, and by the text's.
        text.replace(kPiece - 2, 5, "$W|\r\n");
        text.replace(2 * kPiece - 1, 4, "$PK1");
        text.replace(text.size() - 3, 3, "$W|");
        text.back() = '\r';
        const RestoreMemoScope scope;
        restore_text_replaced(text);
        std::vector<std::size_t> froms = {0, kPiece - 2, kPiece, 2 * kPiece - 1, text.size() - 3, text.size()};
        for (int n = 0; n < 32; ++n) froms.push_back(random() % (text.size() + 1));
        for (const std::size_t from : froms) {
            for (const std::string_view marker : markers) {
                ASSERT_EQ(find_marker(text, marker, from), text.find(marker, from)) << c.name << marker << from;
            }
            ASSERT_EQ(find_carriage_return(text, from), text.find('\r', from)) << c.name << from;
            const DollarHeadTest after_w = [](std::string_view head) { return head.starts_with("$W"); };
            ASSERT_EQ(find_dollar_where(text, from, after_w), plain_dollar_walk(text, from, after_w)) << c.name << from;
        }
    }
}

// One step of a restore's writing: a stretch of the source, or a piece.
struct WriterStep {
    bool written;
    std::size_t begin;
    std::size_t end;
    std::string piece;
};

// Steps that keep stretches of the source in order, drop some between them
// (the lines a restore rewrites) and write pieces, short or long, in their
// place: stretches end up left of, right of and where they stood. With
// `few_pieces`, a short piece stands in one gap of four, so the result
// shrinks and grows along the way. With `out_of_order`, one more stretch is
// taken from before the last one. Stretches are at most `longest` bytes
// long, and the gaps between them shorter than half that and 64 bytes.
std::vector<WriterStep> random_writer_steps(std::mt19937& random, std::size_t source_size, bool few_pieces,
                                            bool out_of_order, std::span<const std::string_view> pieces,
                                            std::size_t longest) {
    std::vector<WriterStep> steps;
    const std::size_t widest_gap = std::min<std::size_t>(64, longest / 2 + 1);
    for (std::size_t at = 0; at < source_size;) {
        const std::size_t end = std::min(source_size, at + random() % longest);
        steps.push_back({false, at, end, {}});
        at = end + random() % widest_gap;
        for (std::size_t n = few_pieces ? random() % 4 == 0 : random() % 3; n > 0; --n) {
            std::string piece(pieces[random() % pieces.size()]);
            const bool long_piece = !few_pieces && random() % 4 == 0;
            for (std::size_t more = long_piece ? random() % 4096 : 0; more > 0; --more) piece += piece.back();
            steps.push_back({true, 0, 0, piece});
        }
    }
    if (out_of_order) steps.push_back({false, source_size / 4, source_size / 2, {}});
    return steps;
}

// Writes the steps; the gap before a stretch, which the pieces before it
// stand for, is passed as a rewritten line is.
void write_steps(ListedTextWriter& writer, std::string_view source, std::span<const WriterStep> steps) {
    std::size_t read = 0;
    for (const WriterStep& step : steps) {
        if (step.written) {
            writer.write(step.piece);
            continue;
        }
        if (step.begin > read) writer.passed(source.substr(read, step.begin - read));
        writer.copy(source.substr(step.begin, step.end - step.begin));
        read = std::max(read, step.end);
    }
}

// A writer that may take the lent text gives exactly the result a writer that
// copies gives, and the lists it hands on find what a plain search finds:
// for results longer and shorter than the text (stretches moved left, right
// or not at all), a text whose room the result does not fit, stretches out
// of order (written as pieces) and a text too small to take (the last
// copied after all, the text left as it was), and for stretches so short
// and many that they are placed while the step still writes.
TEST(RestoreMemo, AWriterTakingTheLentTextGivesWhatACopyingWriterGives) {
    const std::array<std::string_view, 6> pieces = {"$", "$W|", "\r", "\n", "$PK1", "a written line\n"};
    const std::array<std::string_view, 4> markers = {"$", "$W|", "$PK1", "$W|x"};
    std::mt19937 random(29);
    for (int round = 0; round < 16; ++round) {
        const bool small = round == 3;
        const bool out_of_order = round % 5 == 4;
        const bool placed_while_writing = round == 6 || round == 11;
        std::string lent = small ? std::string(4096, 'y') : std::string((std::size_t{1} << 20) + random() % 4096, 'y');
        for (std::size_t n = lent.size() / 512; n > 0; --n) lent[random() % lent.size()] = "$\r\n"[random() % 3];
        // Room for a quarter more, as a restored text has, or none.
        if (round % 4 == 1) {
            lent.shrink_to_fit();
        } else {
            lent.reserve(lent.size() + lent.size() / 4);
        }
        const std::string source = lent;
        const std::size_t room = lent.capacity();
        const std::vector<WriterStep> steps = random_writer_steps(random, source.size(), round % 3 == 2, out_of_order,
                                                                  pieces, placed_while_writing ? 8 : source.size() / 8);
        std::string expected;
        {
            ListedTextWriter writer(source, expected);
            write_steps(writer, source, steps);
            writer.finish();
        }
        const RestoreMemoScope scope;
        const auto [out, taken] = testing::write_taking_lent_text(lent, [&](ListedTextWriter& writer) {
            write_steps(writer, lent, steps);
            EXPECT_EQ(writer.size(), expected.size());
        });
        ASSERT_EQ(out, expected) << round;
        const bool may_take = !small && expected.size() <= room;
        EXPECT_EQ(taken, may_take) << round;
        // What was placed while writing stands in the text's memory.
        if (!placed_while_writing || may_take) {
            EXPECT_EQ(lent, may_take ? std::string() : source) << round;
        }
        restore_text_replaced(out);
        for (int probe = 0; probe < 64; ++probe) {
            const std::size_t from = random() % (out.size() + 1);
            for (const std::string_view marker : markers) {
                ASSERT_EQ(find_marker(out, marker, from), out.find(marker, from)) << round << marker << from;
            }
            ASSERT_EQ(find_carriage_return(out, from), out.find('\r', from)) << round << from;
        }
    }
}

// A result written wholly as pieces, longer than the lent text's room, is
// the pieces themselves, and the text is not taken.
TEST(RestoreMemo, AWriterOfPiecesOnlyGivesThePieces) {
    std::string lent((std::size_t{1} << 20) + 7, 'y');
    lent.shrink_to_fit();
    const RestoreMemoScope scope;
    restore_text_replaced(lent);
    std::string out;
    std::string expected;
    bool taken = false;
    {
        const RestoreTextLoan loan(lent);
        ListedTextWriter writer(lent, out, SourceMemory::may_be_taken);
        for (std::size_t i = 0; expected.size() <= lent.size(); ++i) {
            const std::string piece = "line " + std::to_string(i) + "\n";
            // A short stretch that would move right is written as a piece too.
            writer.write(piece);
            writer.copy(std::string_view(lent).substr(i, 1));
            expected += piece + 'y';
        }
        writer.finish();
        taken = loan.taken();
    }
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(taken);
}

// A result longer than the lent text's room, where `out` was given room for
// it, is made in that room: the pieces are written there and the text's
// stretches placed between them, with no third copy beside the text and the
// room. Each row is a writer's calls: pieces of so many MiB, a stretch of
// the text (from, MiB), or the text passed up to a MiB.
TEST(RestoreMemo, AResultPastTheLentTextsRoomIsMadeInTheRoomGivenToOut) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    enum class Call { pieces, stretch, passed };
    struct Step {
        Call call;
        std::size_t from_mib;
        std::size_t mib;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"pieces, then a stretch", {{Call::pieces, 0, 12}, {Call::stretch, 4, 12}}},
        {"a part placed, a stretch, pieces",
         {{Call::passed, 0, 8},
          {Call::pieces, 0, 2},
          {Call::passed, 0, 8},
          {Call::stretch, 8, 8},
          {Call::pieces, 0, 14}}},
    };
    std::string block(64 * 1024, ' ');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>('a' + i % 23);
    for (const Case& c : cases) {
        std::string lent(16 * kMiB, ' ');
        for (std::size_t i = 0; i < lent.size(); ++i) lent[i] = static_cast<char>('A' + i % 19);
        lent.shrink_to_fit();
        const std::string original = lent;
        std::string expected;
        for (const Step& step : c.steps) {
            if (step.call == Call::stretch) expected += original.substr(step.from_mib * kMiB, step.mib * kMiB);
            for (std::size_t i = 0; step.call == Call::pieces && i < step.mib * kMiB / block.size(); ++i) {
                expected += block;
            }
        }
        const RestoreMemoScope scope;
        restore_text_replaced(lent);
        std::string out;
        out.reserve(expected.size());
        {
            // The text, the room and the expected result are mapped: a third
            // copy of the result would pass this.
            const AddressSpaceCap cap(4 * kMiB);
            const RestoreTextLoan loan(lent);
            ListedTextWriter writer(lent, out, SourceMemory::may_be_taken);
            for (const Step& step : c.steps) {
                const std::string_view text(lent);
                if (step.call == Call::stretch) writer.copy(text.substr(step.from_mib * kMiB, step.mib * kMiB));
                if (step.call == Call::passed) writer.passed(text.substr(0, step.mib * kMiB));
                for (std::size_t i = 0; step.call == Call::pieces && i < step.mib * kMiB / block.size(); ++i) {
                    writer.write(block);
                }
            }
            writer.finish();
        }
        EXPECT_TRUE(out == expected) << c.name;
    }
}

// A long line's rewrite handed in place of its line gives what a copying
// writer gives, and the lists it hands on find what a plain search finds:
// a rewrite shorter than its line, as long, longer (written as a piece),
// short (held with the other pieces), and after pieces that put the result
// ahead of the line's start. Each row: the bytes written before the line,
// the line's and its rewrite's sizes.
TEST(RestoreMemo, ALongRewriteInPlaceOfItsLineGivesWhatACopyingWriterGives) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    struct Row {
        std::size_t ahead;
        std::size_t line;
        std::size_t rewrite;
    };
    const std::array<Row, 6> rows = {{{0, 2 * kMiB, 2 * kMiB - 9},
                                      {0, 2 * kMiB, 2 * kMiB},
                                      {0, 2 * kMiB, 2 * kMiB + 1},
                                      {0, 2 * kMiB, 100},
                                      {4096, 2 * kMiB, 2 * kMiB - 5000},
                                      {4096, 2 * kMiB, 2 * kMiB - 10}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.ahead << " " << row.line << " " << row.rewrite);
        std::string lent = "a $W|x\r\n" + std::string(row.line, 'y') + "\nlast $W|z\n";
        lent.reserve(lent.size() + lent.size() / 4);
        const std::string source = lent;
        std::string rewrite(row.rewrite, 'r');
        for (std::size_t at = 0; at < rewrite.size(); at += 4099) rewrite[at] = '$';
        const auto write = [&](ListedTextWriter& writer, std::string_view text) {
            writer.copy(text.substr(0, 8));
            writer.write(std::string(row.ahead, 'p'));
            const std::string_view line = text.substr(8, row.line);
            writer.write_in_place_of(rewrite, line);
            writer.write("\n");
            writer.passed(text.substr(8, row.line + 1));
            writer.copy(text.substr(9 + row.line));
        };
        std::string expected;
        {
            ListedTextWriter writer(source, expected);
            write(writer, source);
            writer.finish();
        }
        const RestoreMemoScope scope;
        const auto [out, taken] = testing::write_taking_lent_text(lent, [&](ListedTextWriter& writer) {
            write(writer, lent);
            EXPECT_EQ(writer.size(), expected.size());
        });
        ASSERT_EQ(out, expected);
        EXPECT_TRUE(taken);
        restore_text_replaced(out);
        for (std::size_t from = 0; from < out.size(); from += out.size() / 7) {
            for (const std::string_view marker : {"$", "$W|", "$W|z"}) {
                ASSERT_EQ(find_marker(out, marker, from), out.find(marker, from)) << marker << from;
            }
            ASSERT_EQ(find_carriage_return(out, from), out.find('\r', from)) << from;
        }
    }
}

}  // namespace
}  // namespace zantibrel
