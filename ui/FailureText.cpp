/*
 * Turns a failure code into words: the program's own reasons through the switch, known errno
 * values through the kSystemReasons table, and anything else as a generic message carrying the
 * number.
 */
#include "FailureText.h"

#include "fileaccess.h"
#include "Strings.h"

QString FailureText(int failure, std::size_t limit)
{
    using namespace minipas::files;
    switch (failure) {
    case kNotRegular:
        return QString::fromUtf8(ReasonText::kNotRegular);
    case kTooLarge:
        // The limit shown in mebibytes to three significant digits: 10485760 bytes gives 10.
        return QString::fromUtf8(ReasonText::kTooLarge).arg(double(limit) / (1 << 20), 0, 'g', 3);
    case kNoReader:
        return QString::fromUtf8(ReasonText::kNoReader);
    case kCancelled:
        return QString::fromUtf8(ReasonText::kCancelled);
    case kNoCopyRoom:
        return QString::fromUtf8(ReasonText::kNoCopyRoom);
    }
    for (const ReasonText::SystemReason& reason : ReasonText::kSystemReasons)
        if (reason.error == failure)
            return QString::fromUtf8(reason.text);
    return QString::fromUtf8(ReasonText::kOtherSystemReason).arg(failure);
}
