#pragma once
// URI lists as file managers and broken programs write them, and the local
// paths each names: every form of line end, comments and other schemes,
// hosts, NULs raw or escaped and bad escapes.

#include <cstddef>
#include <string>
#include <vector>

namespace xtest {

// A literal's bytes, NULs inside it included.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

struct SUriListCase {
  std::string list;
  std::vector<std::string> paths;
};

inline std::vector<SUriListCase> UriListCases() {
  return {
      {"file:///a\r\nfile:///b\r\n", {"/a", "/b"}},
      {"file:///a\nfile:///b", {"/a", "/b"}},
      {"file:///a\rfile:///b\r", {"/a", "/b"}},
      {"file:///a\r\n\r\nfile:///b\n\rfile:///c", {"/a", "/b", "/c"}},
      {"# a comment\r\nfile:///tmp/My%20Sounds/bank%231.syx\r\nfile://host/home/a.mid\r\nhttp://x/y\r\n",
       {"/tmp/My Sounds/bank#1.syx", "/home/a.mid"}},
      {Bytes("file:///a\0b\r\nfile:///c\r\n"), {"/c"}},
      {Bytes("file:///c\r\nfile:///a\0"), {"/c"}},
      {"file:///a%00b\r\nfile:///c%41\r\nfile:///d%4\r\nfile:///e%zz\r\n", {"/cA"}},
      {"file://host-only\r\nfile:relative\r\nfile:/plain\r\n", {"/plain"}},
  };
}

}  // namespace xtest
