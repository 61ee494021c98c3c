#pragma once
// The links' tooltips in the window's words, for the window and the page.

#include "Strings.h"
#include "links.h"

namespace MainText {

inline const minipas::Links::TipTexts kTipTexts = {
    kLexemeWord,
    {kLexemeEntries[0], kLexemeEntries[1], kLexemeEntries[2]},
    kFromStatement,
    kFromDeclaration,
    kAtSourceLine,
};

}  // namespace MainText
