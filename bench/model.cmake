# Integer get and put through a section.
pv_bench(model_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_bench.cpp
         DEPS pv_testsupport pv_model pv_foundation pv_platform)
