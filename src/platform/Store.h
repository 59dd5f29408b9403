#pragma once
// The progress store: persistent text keys holding 32-bit integers or texts.
// Every write is visible at once and committed; save() makes it durable.
#include <cstdint>
#include <string>

namespace hv::Store {
bool hasKey(const std::string& key);
int32_t getInt(const std::string& key, int32_t defaultValue = 0);
void setInt(const std::string& key, int32_t value);
std::string getString(const std::string& key, const std::string& defaultValue = "");
void setString(const std::string& key, const std::string& value);
void save();
}  // namespace hv::Store
