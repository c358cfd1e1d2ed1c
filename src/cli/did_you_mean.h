#pragma once
// Suggestions for a mistyped command or option.

#include <string>
#include <vector>

// The candidate nearest to the word by edit distance, when it is near enough
// to be what was meant (a letter or two off); empty otherwise.
std::string NearestName(const std::string& word, const std::vector<std::string>& candidates);

// " (did you mean 'status'?)", or empty when nothing is near.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& candidates);
