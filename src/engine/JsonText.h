#pragma once
// A quick reader for the game's JSON files: nlohmann's parser spends most of
// a scene's or a controller's load lexing their indentation and numbers one
// character at a time.
#include <string_view>

#include "platform/Registry.h"

namespace hv {

// Reads text into out exactly as Json::parse would (the same value of the
// same types, the last of a repeated key winning). False for anything it
// leaves to Json::parse instead: every error (so messages stay that
// parser's), a byte-order mark, numbers out of range and deep nesting; out is
// then unspecified.
bool readJsonText(std::string_view text, Json& out);

// How deep lists and objects nest in JSON text (brackets inside strings not
// counted), without parsing it; counting stops once past limit.
int jsonNesting(std::string_view text, int limit);

}  // namespace hv
