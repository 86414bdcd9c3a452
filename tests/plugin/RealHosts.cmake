# The bundle in real hosts, headless: Ardour's scanner reads it, and an Ardour
# session (its Lua session tool, Dummy backend) plays it on a MIDI track with
# the simulated instrument planted into the host's process. Every host takes
# an instance lock of the test's own, planted likewise (own-lock.sh), so a
# host of the user's with the plug-in open changes nothing. Each test is
# skipped where its host is not installed (Debian's ardour package brings
# both). Only builds without sanitizers: the host is an ordinary program that
# cannot host their runtimes (./test.sh builds the bundle so beside the
# sanitizer build and runs these).
# A module preloaded (LD_PRELOAD) into a real host: it shows the host only
# the symbols it means to stand in for.
function(pv_host_preload name source)
  add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/${source})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  set_target_properties(${name} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()

if(TARGET pv_plugin_bundle AND TARGET pv_testsupport)
  pv_host_preload(plugin_instrument_plant InstrumentPlant.cpp)
  target_link_libraries(plugin_instrument_plant PRIVATE pv_testsupport pv_midisystem)
  # Nothing of ours may stand in for a symbol of the host's.
  target_link_options(plugin_instrument_plant PRIVATE -Wl,--exclude-libs,ALL)

  # A plug-in the scanner must reject, named as hosts look for plug-ins.
  add_library(plugin_refusing MODULE ${CMAKE_CURRENT_LIST_DIR}/RefusingPlugin.cpp)
  set_target_properties(plugin_refusing PROPERTIES PREFIX "" OUTPUT_NAME refusing)
  add_test(NAME plugin.ArdourScannerRejectsARefusingPlugin
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/scan-verdict-test.sh ${PROJECT_SOURCE_DIR}/tools/scan-plugin.sh
                   $<TARGET_FILE:plugin_refusing>)
  set_tests_properties(plugin.ArdourScannerRejectsARefusingPlugin PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 120 LABELS realhost)

  set(scanner_test ${CMAKE_CURRENT_LIST_DIR}/scanner-test.sh ${PROJECT_SOURCE_DIR}/tools/scan-plugin.sh
                   $<TARGET_FILE:pv_plugin_bundle> $<TARGET_FILE:plugin_instrument_plant>)
  set(session_test ${CMAKE_CURRENT_LIST_DIR}/ardour-session-test.sh $<TARGET_FILE:pv_plugin_bundle>
                   $<TARGET_FILE:plugin_instrument_plant>)
  add_test(NAME plugin.ArdourScannerLoadsTheBundle COMMAND ${scanner_test})
  # The scanner's unload of the bundle, again and again, leaves nothing of it.
  pv_host_preload(plugin_unload_watch UnloadWatch.cpp)
  add_test(NAME plugin.ArdourScannerUnloadsTheBundleAgainAndAgain
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/scanner-unload-test.sh ${PROJECT_SOURCE_DIR}/tools/scan-plugin.sh
                   $<TARGET_FILE:pv_plugin_bundle> $<TARGET_FILE:plugin_unload_watch>)
  set_tests_properties(plugin.ArdourScannerUnloadsTheBundleAgainAndAgain PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 600 LABELS realhost)
  add_test(NAME plugin.ArdourSessionPlaysTheBundle COMMAND ${session_test})
  # The same while another process holds the user's lock, as a host of the
  # user's with the plug-in open does.
  add_test(NAME plugin.ArdourScannerLoadsTheBundleWhileTheUsersLockIsHeld
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/user-lock-held-test.sh ${scanner_test})
  add_test(NAME plugin.ArdourSessionPlaysTheBundleWhileTheUsersLockIsHeld
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/user-lock-held-test.sh ${session_test})
  # Ardour's own window shows the plug-in's editor on a virtual display; a
  # program of ours takes the screenshots and looks for the front panel.
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(PANEL_SHOT_X11 REQUIRED IMPORTED_TARGET x11)
  find_package(PNG REQUIRED)
  add_executable(plugin_panel_screenshot ${CMAKE_CURRENT_LIST_DIR}/PanelScreenshot.cpp)
  target_include_directories(plugin_panel_screenshot PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(plugin_panel_screenshot PRIVATE PkgConfig::PANEL_SHOT_X11 PNG::PNG)
  add_test(NAME plugin.ArdourShowsTheEditor
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/ardour-editor-test.sh $<TARGET_FILE:pv_plugin_bundle>
                   $<TARGET_FILE:plugin_instrument_plant> $<TARGET_FILE:plugin_panel_screenshot>)

  set_tests_properties(plugin.ArdourScannerLoadsTheBundle plugin.ArdourSessionPlaysTheBundle
                       plugin.ArdourScannerLoadsTheBundleWhileTheUsersLockIsHeld
                       plugin.ArdourSessionPlaysTheBundleWhileTheUsersLockIsHeld plugin.ArdourShowsTheEditor
                       PROPERTIES SKIP_RETURN_CODE 77 LABELS realhost)
  # The two that hold the user's lock never run side by side.
  set_tests_properties(plugin.ArdourScannerLoadsTheBundleWhileTheUsersLockIsHeld
                       plugin.ArdourSessionPlaysTheBundleWhileTheUsersLockIsHeld PROPERTIES
    RESOURCE_LOCK pv_user_instance_lock)
  set_tests_properties(plugin.ArdourShowsTheEditor PROPERTIES TIMEOUT 400)
  # A second track's editor while the first track's instance talks to the
  # instrument: the panel says why it does nothing, and the first plays on.
  add_test(NAME plugin.ArdourShowsASecondTracksEditorInert
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/ardour-editor-test.sh --second-track $<TARGET_FILE:pv_plugin_bundle>
                   $<TARGET_FILE:plugin_instrument_plant> $<TARGET_FILE:plugin_panel_screenshot>)
  set_tests_properties(plugin.ArdourShowsASecondTracksEditorInert PROPERTIES
    SKIP_RETURN_CODE 77 LABELS realhost TIMEOUT 600)

  # Qtractor and MusE: their scanners, their own sessions on a desktop and a
  # JACK server of the test's own, with the host's calls written down by a
  # watch preloaded beside the plant, and their windows driven by X events
  # where nothing else serves (saving, a click on the editor).
  pv_host_preload(plugin_host_call_watch HostCallWatch.cpp)
  pkg_check_modules(HOST_INPUT_X11 REQUIRED IMPORTED_TARGET x11 xtst)
  add_executable(plugin_host_window_input ${CMAKE_CURRENT_LIST_DIR}/HostWindowInput.cpp)
  target_include_directories(plugin_host_window_input PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(plugin_host_window_input PRIVATE PkgConfig::HOST_INPUT_X11)
  pkg_check_modules(STAND_IN_ALSA REQUIRED IMPORTED_TARGET alsa)
  pv_host_preload(plugin_sequencer_stand_in SequencerStandIn.cpp)
  target_link_libraries(plugin_sequencer_stand_in PRIVATE PkgConfig::STAND_IN_ALSA)
  set(host_tools $<TARGET_FILE:plugin_host_call_watch> $<TARGET_FILE:plugin_host_window_input>
                 $<TARGET_FILE:plugin_sequencer_stand_in>)
  foreach(host Qtractor Muse)
    string(TOLOWER ${host} name)
    set(host_scanner_test ${CMAKE_CURRENT_LIST_DIR}/host-scanner-test.sh ${name} $<TARGET_FILE:pv_plugin_bundle>
                          $<TARGET_FILE:plugin_instrument_plant>)
    add_test(NAME plugin.${host}ScannerLoadsTheBundle COMMAND ${host_scanner_test})
    add_test(NAME plugin.${host}ScannerLoadsTheBundleWhileTheUsersLockIsHeld
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/user-lock-held-test.sh ${host_scanner_test})
    add_test(NAME plugin.${host}SessionPlaysTheBundle
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/host-session-test.sh ${name} $<TARGET_FILE:pv_plugin_bundle>
                     $<TARGET_FILE:plugin_instrument_plant> ${host_tools})
    add_test(NAME plugin.${host}ShowsTheEditor
             COMMAND ${CMAKE_CURRENT_LIST_DIR}/host-editor-test.sh ${name} $<TARGET_FILE:pv_plugin_bundle>
                     $<TARGET_FILE:plugin_instrument_plant> ${host_tools} $<TARGET_FILE:plugin_panel_screenshot>)
    set_tests_properties(plugin.${host}ScannerLoadsTheBundle plugin.${host}ScannerLoadsTheBundleWhileTheUsersLockIsHeld
                         plugin.${host}SessionPlaysTheBundle plugin.${host}ShowsTheEditor
                         PROPERTIES SKIP_RETURN_CODE 77 LABELS realhost)
    set_tests_properties(plugin.${host}ScannerLoadsTheBundleWhileTheUsersLockIsHeld PROPERTIES
      RESOURCE_LOCK pv_user_instance_lock)
    set_tests_properties(plugin.${host}ScannerLoadsTheBundle plugin.${host}ScannerLoadsTheBundleWhileTheUsersLockIsHeld
                         PROPERTIES TIMEOUT 120)
    # Each wait inside is bounded on its own (see the scripts).
    set_tests_properties(plugin.${host}SessionPlaysTheBundle plugin.${host}ShowsTheEditor PROPERTIES TIMEOUT 900)
  endforeach()
  # A second instance made through Qtractor's own window: the plug-in
  # removed and inserted again on its track, and the plug-in on a second
  # track (see host-instances-test.sh).
  set(instances_test ${CMAKE_CURRENT_LIST_DIR}/host-instances-test.sh qtractor)
  set(instances_tools $<TARGET_FILE:pv_plugin_bundle> $<TARGET_FILE:plugin_instrument_plant> ${host_tools}
                      $<TARGET_FILE:plugin_panel_screenshot>)
  add_test(NAME plugin.QtractorRemovesAndInsertsThePluginAgain COMMAND ${instances_test} again ${instances_tools})
  add_test(NAME plugin.QtractorSecondTrackShowsWhyItsPluginIsInert COMMAND ${instances_test} second ${instances_tools})
  set_tests_properties(plugin.QtractorRemovesAndInsertsThePluginAgain plugin.QtractorSecondTrackShowsWhyItsPluginIsInert
                       PROPERTIES SKIP_RETURN_CODE 77 LABELS realhost TIMEOUT 900)
  # MusE's synthesizer track deleted and added again, and the deletion undone.
  add_test(NAME plugin.MuseDeletesTheTrackAndAddsTheSynthAgain
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/muse-reinsert-test.sh $<TARGET_FILE:pv_plugin_bundle>
                   $<TARGET_FILE:plugin_instrument_plant> ${host_tools} $<TARGET_FILE:plugin_panel_screenshot>)
  set_tests_properties(plugin.MuseDeletesTheTrackAndAddsTheSynthAgain PROPERTIES
    SKIP_RETURN_CODE 77 LABELS realhost TIMEOUT 900)
  set_tests_properties(plugin.ArdourScannerLoadsTheBundle plugin.ArdourScannerLoadsTheBundleWhileTheUsersLockIsHeld
                       PROPERTIES TIMEOUT 120)
  # Two runs of the host, each bounded on its own (see the script).
  set_tests_properties(plugin.ArdourSessionPlaysTheBundle plugin.ArdourSessionPlaysTheBundleWhileTheUsersLockIsHeld
                       PROPERTIES TIMEOUT 600)
endif()
