// Writing a restore step's result through a writer that may take the text it restores.
#pragma once

#include <functional>
#include <string>

#include "core/restore_memo/restore_memo.hpp"

namespace zantibrel::testing {

// What a step wrote and whether its writer took the text's memory.
struct LentTextWriting {
    std::string out;
    bool taken = false;
};

// Within a RestoreMemoScope: makes `lent` the rehydration's current text,
// its '$' bytes and carriage returns listed, lends it, and has `write` write a
// result of it through a writer that may take it, then finish.
inline LentTextWriting write_taking_lent_text(std::string& lent, const std::function<void(ListedTextWriter&)>& write) {
    restore_text_replaced(lent);
    find_marker(lent, "$");
    LentTextWriting written;
    const RestoreTextLoan loan(lent);
    ListedTextWriter writer(lent, written.out, SourceMemory::may_be_taken);
    write(writer);
    writer.finish();
    written.taken = loan.taken();
    return written;
}

}  // namespace zantibrel::testing
