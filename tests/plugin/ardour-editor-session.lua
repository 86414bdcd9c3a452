-- An Ardour session (Dummy backend) with the plug-in on a MIDI track, made
-- and saved by Ardour's Lua session tool for ardour-editor-test.sh, which
-- then opens it in Ardour's window.
-- Argument: the session folder.
local folder = arg[1]
assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(create_session(folder, "pv", 48000) ~= nil, "no session")
local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                                      ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true,
                                      ARDOUR.PluginInfo(), nil, nil, 1, "MIDI",
                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local proc = ARDOUR.LuaAPI.new_plugin(Session, "pocketVERSAL Plug-In Editor", ARDOUR.PluginType.LXVST, "")
assert(not proc:isnil(), "the plug-in did not instantiate")
assert(tracks:front():add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in is not on the track")
assert(Session:save_state("", false, false, false) == 0, "the session was not saved")
print("saved")
