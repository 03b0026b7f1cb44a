// PlaceholderSeams: how the edges of a text may run into its neighbours' as one placeholder.
#pragma once

#include <string_view>

namespace zantibrel {

// What the passes of an expansion may see at a text's two edges, over every
// form the passes give it. A placeholder is read as a '$' and the longest run
// of identifier characters after it, so where a text ends in such a run and
// the next begins with an identifier character, the two run on as one name
// that neither held: the next pass reads it, and expanding each value on its
// own would not. Each field says "may": any byte past ASCII counts as an
// identifier character, and forms of different passes are taken together.
struct PlaceholderSeams {
    bool empty = true;
    // Every byte is an identifier character (true when empty): a run that
    // reaches the text goes on through it.
    bool all_identifier = true;
    bool starts_identifier = false;
    // The text ends in a '$' and identifier characters only.
    bool ends_in_name = false;
    // The text is one such name: a name it joins with what follows may put
    // a value of any kind at its front.
    bool one_name = false;
    // Somewhere inside, a name runs on from one piece into the next. The
    // name it forms stands for a value of any kind, so such a text's edges
    // are taken to be of every kind.
    bool joins = false;

    // The seams of a text as it stands.
    static PlaceholderSeams of(std::string_view text);

    // The seams of this text followed by `next`.
    PlaceholderSeams then(const PlaceholderSeams& next) const;

    // The seams of a text that may take either form.
    PlaceholderSeams either(const PlaceholderSeams& other) const;

    // Whether a name of this text may run on into `next`, or through it into
    // what follows, on some pass: where not, the two expand apart.
    bool may_run_into(const PlaceholderSeams& next) const;
};

}  // namespace zantibrel
