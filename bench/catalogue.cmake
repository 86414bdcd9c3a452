# Completing the effect catalogue at load.
pv_bench(catalogue_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalogue_bench.cpp
         DEPS pv_catalogue pv_model pv_foundation pv_platform)
