#pragma once
// A section sink for tests: records each call with the thread it came on.

#include <cstdint>
#include <thread>
#include <vector>

#include "model/ISectionSink.h"

class RecordingSectionSink : public Z52407::ISectionSink {
public:
  struct Event {
    int32_t type;  // the section event: 1 reinitialised, 2 properties, 3 value
    Z52407::ISection* section;
    int32_t id;
    std::thread::id thread;
    bool operator==(const Event& o) const {
      return type == o.type && section == o.section && id == o.id;
    }
  };

  void OnSectionReinitialized(Z52407::ISection* s) override { Add(1, s, 0); }
  void OnSectionParamPropsChanged(Z52407::ISection* s, int32_t id) override { Add(2, s, id); }
  void OnSectionParamChanged(Z52407::ISection* s, int32_t id) override { Add(3, s, id); }

  // How many calls of a type (and id, unless -1 is given) were recorded.
  size_t Count(int32_t type, int32_t id = -1) const {
    size_t n = 0;
    for (const Event& e : events) n += e.type == type && (id == -1 || e.id == id);
    return n;
  }

  std::vector<Event> events;

private:
  void Add(int32_t type, Z52407::ISection* s, int32_t id) {
    events.push_back({type, s, id, std::this_thread::get_id()});
  }
};
