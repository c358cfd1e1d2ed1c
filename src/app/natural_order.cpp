#include "app/natural_order.h"

namespace {

bool IsDigit(wxUniChar c) { return c >= '0' && c <= '9'; }

// The run of digits from i on, without its leading zeros; i moves past it.
wxString DigitRun(const wxString& text, size_t& i) {
    while (i < text.length() && text[i] == '0' && i + 1 < text.length() && IsDigit(text[i + 1])) ++i;
    const size_t start = i;
    while (i < text.length() && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
}

}  // namespace

bool NaturalLess(const wxString& a, const wxString& b) {
    size_t i = 0, j = 0;
    while (i < a.length() && j < b.length()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const wxString x = DigitRun(a, i), y = DigitRun(b, j);
            if (x.length() != y.length()) return x.length() < y.length();
            if (x != y) return x < y;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    return a.length() - i < b.length() - j;
}
