// A file written whole and then held: until the holder goes, no other
// process can change, replace, rename or delete it, while anyone may read
// it. For a file that another program runs with more rights than ours, so
// that what it runs is exactly what we wrote.
#pragma once

#include <optional>
#include <string>

#include "kit/win.h"

namespace kit {

class HeldFile {
 public:
  // Removes whatever stands at the path, creates the file anew (never
  // through a link left there) with the bytes given, then holds it and
  // checks that it holds exactly those bytes. nullopt when any step fails.
  static std::optional<HeldFile> write(const std::wstring& path, const std::string& bytes);
  // Lets go of the file before the holder goes.
  void release() { h_.reset(); }

 private:
  explicit HeldFile(UniqueHandle h) : h_(std::move(h)) {}
  UniqueHandle h_;
};

}  // namespace kit
