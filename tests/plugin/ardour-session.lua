-- An Ardour session, headless (Dummy backend), with the plug-in on a MIDI
-- track; run by ardour-session-test.sh through Ardour's Lua session tool.
--   phase "play": makes the session, waits until the plug-in has connected
--     to the planted instrument, sends a note, a controller, a bank select
--     with a program change and the note-off through the track and finds them
--     at the instrument in that order, automates parameter 0 and sees the
--     plug-in follow it and the instrument receive the cutoff it drives,
--     removes the plug-in and adds it again and finds the track's MIDI at
--     the instrument through the new instance, asks for the preset list and
--     saves.
--   phase "reopen": opens the saved session, processes blocks, asks for the
--     preset list again and saves a snapshot named "reopened".
-- Arguments: phase, session folder, the planted instrument's record file.
local phase, folder, record = arg[1], arg[2], arg[3]
local kName = "pv"
local kPlugin = "pocketVERSAL Plug-In Editor"

local function check(ok, what)
  if not ok then error("FAILED: " .. what, 2) end
  print("ok: " .. what)
end

-- Waits for a condition, letting the engine run; only a hang reaches the limit.
local function eventually(seconds, condition, step)
  for _ = 1, seconds * 20 do
    if step then step() end
    if condition() then return true end
    ARDOUR.LuaAPI.usleep(50000)
  end
  return condition()
end

-- What the planted instrument received, one message a line ("90 3C 64").
local function received()
  local list = {}
  local file = io.open(record, "r")
  if file then
    for line in file:lines() do list[#list + 1] = line end
    file:close()
  end
  return list
end

local function find(list, line, from)
  for i = from or 1, #list do
    if list[i] == line then return i end
  end
  return nil
end

local function send(port, bytes)
  local parser = ARDOUR.RawMidiParser()
  for _, byte in ipairs(bytes) do
    if parser:process_byte(byte) then port:write(parser:midi_buffer(), parser:buffer_size(), 0) end
  end
end

local function our_plugin_info()
  for info in ARDOUR.LuaAPI.list_plugins():iter() do
    if info.name == kPlugin and info.type == ARDOUR.PluginType.LXVST then return info end
  end
  return nil
end

-- The host lists factory presets through an instance of its own, made while
-- the track's instance lives.
local function ask_for_presets(info)
  local presets = info:get_presets(false)
  local count = 0
  for _ in presets:iter() do count = count + 1 end
  check(count >= 128, "the preset list has the 128 programs (" .. count .. ")")
end

local function our_track()
  for route in Session:get_routes():iter() do
    local track = route:to_track()
    if not track:isnil() and not track:to_midi_track():isnil() then return track end
  end
  return nil
end

check(not AudioEngine:set_backend("None (Dummy)", "", ""):isnil(), "the Dummy backend")

if phase == "play" then
  check(create_session(folder, kName, 48000) ~= nil, "a new session")
  local info = our_plugin_info()
  check(info ~= nil, "the host found the plug-in")
  local tracks = Session:new_midi_track(ARDOUR.ChanCount(ARDOUR.DataType("midi"), 1),
                                        ARDOUR.ChanCount(ARDOUR.DataType("audio"), 2), true,
                                        ARDOUR.PluginInfo(), nil, nil, 1, "MIDI",
                                        ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false)
  local track = tracks:front()
  check(not track:isnil(), "a MIDI track")
  local proc = ARDOUR.LuaAPI.new_plugin(Session, kPlugin, ARDOUR.PluginType.LXVST, "")
  check(not proc:isnil(), "the plug-in instantiated")
  check(track:add_processor_by_index(proc, 0, nil, true) == 0, "the plug-in on the track")

  -- The track hears the host's virtual keyboard port, whatever the transport does.
  local keyboard = nil
  local _, ports = Session:engine():get_ports(ARDOUR.DataType("midi"), ARDOUR.PortList())
  for port in ports[2]:iter() do
    local async = port:to_asyncmidiport()
    if not async:isnil() and async:sends_output() and async:name() == "x-virtual-keyboard" then keyboard = async end
  end
  check(keyboard ~= nil, "the host's virtual keyboard port")
  track:input():disconnect_all(nil)
  track:input():connect(track:input():nth(0), keyboard:name(), nil)
  track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

  -- Connecting and synchronising with the instrument comes first: the
  -- plug-in passes no note of the host's on until it has ended.
  local function passes_on(from)
    return eventually(120, function() return find(received(), "9F 01 01", from) ~= nil end,
                      function() send(keyboard, {0x9F, 1, 1, 0x8F, 1, 0}) end)
  end
  check(passes_on(1), "the plug-in connected and passes the track's MIDI on")
  -- One message a cycle: within one time the host puts controllers and
  -- program changes before notes.
  ARDOUR.LuaAPI.wait_for_process_callback(4, 2000)
  local before = #received()
  for _, message in ipairs({{0x90, 0x3C, 0x64}, {0xB0, 0x4A, 0x40}, {0xB0, 0x00, 0x00}, {0xB0, 0x20, 0x01},
                            {0xC0, 0x09}, {0x80, 0x3C, 0x00}}) do
    send(keyboard, message)
    ARDOUR.LuaAPI.wait_for_process_callback(2, 2000)
  end
  check(eventually(30, function() return find(received(), "80 3C 00", before + 1) ~= nil end),
        "the messages reached the instrument")
  local list = received()
  local note = find(list, "90 3C 64", before + 1)
  local controller = find(list, "B0 4A 40", before + 1)
  local bank = find(list, "B0 00 00", before + 1)
  local program = find(list, "C0 09", before + 1)
  local off = find(list, "80 3C 00", before + 1)
  check(note and controller and bank and program and off, "note, controller, bank select, program change, note-off all arrived")
  check(note < controller and controller < bank and bank < program and program < off,
        "they arrived in the track's order (" .. table.concat(list, ", ", before + 1) .. ")")

  -- Parameter 0 automated at three quarters over the first ten seconds, played.
  local list_, control_list, descriptor = ARDOUR.LuaAPI.plugin_automation(proc, 0)
  check(not list_:isnil(), "parameter 0 can be automated")
  local value = descriptor.lower + 0.75 * (descriptor.upper - descriptor.lower)
  control_list:add(Temporal.timepos_t(0), value, false, true)
  control_list:add(Temporal.timepos_t(48000 * 10), value, false, true)
  local parameter = Evoral.Parameter(ARDOUR.AutomationType.PluginAutomation, 0, 0)
  proc:to_automatable():automation_control(parameter, false):set_automation_state(ARDOUR.AutoState.Play)
  -- The control's value is read from the plug-in.
  local function plugin_value() return (ARDOUR.LuaAPI.get_processor_param(proc, 0, true)) end
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  check(eventually(30, function() return math.abs(plugin_value() - value) < 0.01 end),
        "the plug-in follows the automation (" .. plugin_value() .. ")")
  -- Parameter 0 drives the filter's cutoff, controller 74: 0.75 of its range is 95.
  check(eventually(30, function() return find(received(), "B0 4A 5F", before + 1) ~= nil end),
        "the automated cutoff reached the instrument as controller 74 at 95 (B0 4A 5F)")
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)

  -- Removed from the track, the instance is closed once nothing holds it;
  -- the one added in its place talks to the instrument.
  track:remove_processor(proc, nil, true)
  proc, list_, control_list = nil, nil, nil
  collectgarbage()
  local removed = #received()
  proc = ARDOUR.LuaAPI.new_plugin(Session, kPlugin, ARDOUR.PluginType.LXVST, "")
  check(not proc:isnil(), "the plug-in instantiated again after its removal")
  check(track:add_processor_by_index(proc, 0, nil, true) == 0, "the new instance on the track")
  check(passes_on(removed + 1), "the new instance connected and passes the track's MIDI on")

  ask_for_presets(info)
  check(Session:save_state("", false, false, false) == 0, "the session saved")
  close_session()
elseif phase == "reopen" then
  check(load_session(folder, kName) ~= nil, "the saved session opened")
  local track = our_track()
  check(track ~= nil, "the MIDI track is there")
  local proc = track:nth_plugin(0)
  check(not proc:isnil() and proc:display_name() == kPlugin, "the plug-in is on it")
  check(ARDOUR.LuaAPI.wait_for_process_callback(50, 10000), "blocks processed")
  ask_for_presets(our_plugin_info())
  check(Session:save_state("reopened", false, false, false) == 0, "a snapshot saved")
  close_session()
else
  error("unknown phase " .. tostring(phase))
end
print("done: " .. phase)
