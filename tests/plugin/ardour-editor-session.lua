-- An Ardour session (Dummy backend) with the plug-in on a MIDI track, or on
-- each of two, made and saved by Ardour's Lua session tool for
-- ardour-editor-test.sh, which then opens it in Ardour's window. The first
-- track plays what it hears, whatever the transport does.
-- Arguments: the session folder, the number of tracks (1 or 2, default 1).
local folder, count = arg[1], tonumber(arg[2] or "1")
assert(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "no Dummy backend")
assert(create_session(folder, "pv", 48000) ~= nil, "no session")
local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                                      ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true,
                                      ARDOUR.PluginInfo(), nil, nil, count, "MIDI",
                                      ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
local first = true
for track in tracks:iter() do
  local proc = ARDOUR.LuaAPI.new_plugin(Session, "pocketVERSAL Plug-In Editor", ARDOUR.PluginType.LXVST, "")
  assert(not proc:isnil(), "the plug-in did not instantiate")
  assert(track:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in is not on the track")
  if first then
    track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
  end
  first = false
end
assert(Session:save_state("", false, false, false) == 0, "the session was not saved")
print("saved")
