/*
 * Reads a client's pool from the kernel and weighs its free input cells against the request.
 */
#include "platform/AlsaSequencerRoom.h"

#include <sound/asequencer.h>
#include <sys/ioctl.h>

#include <algorithm>

namespace platform {

namespace {
constexpr size_t kMargin = 16;  // cells left for other senders
}

bool SequencerHasRoom(int fd, int client, size_t cells) {
  snd_seq_client_pool pool{};
  pool.client = client;
  if (ioctl(fd, SNDRV_SEQ_IOCTL_GET_CLIENT_POOL, &pool) < 0 || pool.input_pool <= 0) return true;
  // A 3-cell event needs 19 free; a pool of 10 needs all 10.
  const size_t need = std::min(cells + kMargin, static_cast<size_t>(pool.input_pool));
  return pool.input_free >= 0 && static_cast<size_t>(pool.input_free) >= need;
}

}  // namespace platform
