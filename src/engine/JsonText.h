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

// How deep lists and objects nest in JSON text, without parsing it; counting
// stops once past limit. With a treeKey, the lists under that key and the
// objects in them (a tree of objects, which its loader bounds) do not count.
int jsonNesting(std::string_view text, int limit, std::string_view treeKey = {});

}  // namespace hv
