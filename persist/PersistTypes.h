#pragma once
// The kinds of stored data and the exception that carries a failure inside
// the persistence code (it never leaves the public load and save functions).

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace Z52407 {

enum FTYPE : int32_t {
  FTYPE_NONE = 0,
  FTYPE_ALLDATA = 1,     // "tra "
  FTYPE_FILTERED = 2,    // "trx ": selected banks, compressed
  FTYPE_ALLPROG = 3,     // "trpa"
  FTYPE_ALLCOMBI = 4,    // "trca"
  FTYPE_ALLSONG = 5,     // "trma"
  FTYPE_BANKPROG = 6,    // "trpb"
  FTYPE_BANKCOMBI = 7,   // "trcb"
  FTYPE_CURPROG = 8,     // "trp "
  FTYPE_CURCOMBI = 9,    // "trc "
  FTYPE_CURSONG = 10,    // "trm "
  FTYPE_ALLDRUMKIT = 11, // "trda"
  FTYPE_ALLARPPAT = 12,  // "trua"
  FTYPE_DRUMKIT = 13,    // "trd "
  FTYPE_ARPPAT = 14,     // "tru "
  FTYPE_HOSTBANK = 15,   // host bank chunk around a "trx " stream
  FTYPE_HOSTPROG = 16,   // host program chunk around "trp "
  FTYPE_HOSTCOMBI = 17,  // host program chunk around "trc "
  FTYPE_HOSTSONG = 18,   // host program chunk around "trm "
  FTYPE_ANYPCG = 19,     // file dialogs' filter only
  FTYPE_PCG = 20,        // the instrument's own file
};

// Model bytes that detection reports.
inline constexpr uint8_t kNativeModelByte = 0x85;
inline constexpr uint8_t kPcgModelByte = 0x8D;

class fileioerror : public std::exception {
public:
  explicit fileioerror(const char* message) : mMessage(message) {}
  // With what is wrong with the data, in the user's words (the record, the
  // byte, the size), told after the message.
  fileioerror(const char* message, std::string detail) : mMessage(message), mDetail(std::move(detail)) {}
  const char* what() const noexcept override { return mMessage; }
  const std::string& detail() const noexcept { return mDetail; }

private:
  const char* mMessage;  // a literal
  std::string mDetail;
};

}  // namespace Z52407
