#pragma once
// One record of the compiled-in page layout table: a form (class "Layer",
// its id, the page size and its items) or one item of a form (its class name,
// caption, font or image, kind code, the parameter it edits and its
// rectangle in page pixels). Items are never nested; their order is the
// creation and drawing order, and a container picture is the background of
// the items after it.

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

struct UI_FORMINFO_BLOCK {
  int count;
  const UI_FORMINFO* forms;
};

// Generated at build time from the form tables.
extern const UI_FORMINFO g_uiFormInfoArray[];
extern const UI_FORMINFO_BLOCK g_uiFormInfoBlock;
