# The editor window on a real X server (Xvfb, started by the benchmark), fed
# through XTest and by drops from another client; pastes from another client.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XTEST_BENCH REQUIRED IMPORTED_TARGET xtst x11)
pv_bench(x11_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/x11_bench.cpp ${CMAKE_CURRENT_LIST_DIR}/x11_drop_bench.cpp
         ${CMAKE_CURRENT_LIST_DIR}/x11_paste_bench.cpp
         DEPS pv_gui pv_foundation pv_platform PkgConfig::XTEST_BENCH GTest::gtest)
