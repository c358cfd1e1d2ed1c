#include "cli/did_you_mean.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace {

// Levenshtein distance, with a swap of two neighbours counting as one edit.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    std::iota(d[0].begin(), d[0].end(), 0);
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "-q" for the one option that begins with "--q"; empty when none or several do.
std::string LongFormOf(const std::string& word, const std::vector<std::string>& candidates) {
    if (word.size() != 2 || word[0] != '-' || word[1] == '-') return {};
    std::string only;
    for (const std::string& candidate : candidates)
        if (candidate.rfind(std::string("--") + word[1], 0) == 0) {
            if (!only.empty() && only != candidate) return {};
            only = candidate;
        }
    return only;
}

}  // namespace

std::string NearestName(const std::string& word, const std::vector<std::string>& candidates) {
    if (const std::string longForm = LongFormOf(word, candidates); !longForm.empty()) return longForm;
    // Short names need a closer match: "ls" is not a typo of "list".
    const std::size_t allowed = std::max<std::size_t>(1, std::min<std::size_t>(2, word.size() / 3));
    std::string best;
    std::size_t bestDistance = allowed + 1;
    for (const std::string& candidate : candidates) {
        // A letter's case is no typo of its own: "--JSON" is "--json".
        const std::size_t distance = EditDistance(Lowered(word), Lowered(candidate));
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates) {
    const std::string nearest = NearestName(word, candidates);
    return nearest.empty() ? std::string() : " (did you mean '" + nearest + "'?)";
}
