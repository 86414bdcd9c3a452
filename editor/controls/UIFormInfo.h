#pragma once
// One record of the compiled-in page layout table: a form (class "Layer",
// its id, the page size and its items) or one item of a form (its class name,
// caption, font or image, kind code, the parameter it edits and its
// rectangle in page pixels). Items are never nested; their order is the
// creation and drawing order, and a container picture is the background of
// the items after it.

#include <cstdint>

struct UI_FORMINFO {
  const char* className;
  const char* caption;
  const char* resource;
  int id;
  int paramId;
  int x;
  int y;
  int w;
  int h;
  int itemCount;
  const UI_FORMINFO* items;
};

// The compiled-in table holds the same records without addresses, so that
// it is constant data the loader never has to touch: the texts are offsets
// into one block of texts, a form's items a run of one list of items
// (firstItem the place of its first).
struct UI_FORMRECORD {
  uint32_t className;
  uint32_t caption;
  uint32_t resource;
  int id;
  int paramId;
  int x;
  int y;
  int w;
  int h;
  int itemCount;
  uint32_t firstItem;
};

struct UI_FORMTABLE {
  const char* texts;
  const UI_FORMRECORD* forms;
  int formCount;
  const UI_FORMRECORD* items;
  int itemCount;
};

// Generated at build time from the form tables.
extern const UI_FORMTABLE g_uiFormTable;
