-- The peer workload hand-written in Lua: N objects, each running an endless
-- sequence of eased move, scale and rotate steps with a delay and a
-- call-back, M fixed 1/60 s frames. Prints ns per frame.
local S = 1.70158
local function backOut(t)
  if t >= 1 then return 1 end
  local u = t - 1
  return 1 + (S + 1) * u * u * u + S * u * u
end

local function run(n, frames)
  local calls = 0
  local objs = {}
  for i = 0, n - 1 do
    local x, y = i % 1024, i % 768
    local o = {x = x, y = y, sx = 1, sy = 1, rot = 0, step = 1, el = 0, from = nil}
    o.seq = {
      {0.3, "move", x + 20, y + 40}, {0.2, "scale", 1.2}, {0.25, "rotate", 15}, {0.1, "delay"},
      {0, "call"}, {0.3, "move", x, y}, {0.2, "scale", 1.0}, {0.25, "rotate", 0},
    }
    objs[#objs + 1] = o
  end
  local function begin(o, a)
    if a[2] == "move" then o.from = {o.x, o.y}
    elseif a[2] == "scale" then o.from = {o.sx, o.sy}
    elseif a[2] == "rotate" then o.from = {o.rot % 360} end
  end
  for _, o in ipairs(objs) do begin(o, o.seq[1]) end
  local function stepObj(o, dt)
    local left = dt
    while true do
      local a = o.seq[o.step]
      o.el = o.el + left
      local d = a[1]
      local t = d > 0 and math.min(1, o.el / d) or 1
      local kind = a[2]
      if kind == "move" then
        local f = backOut(t)
        o.x = o.from[1] + (a[3] - o.from[1]) * f
        o.y = o.from[2] + (a[4] - o.from[2]) * f
      elseif kind == "scale" then
        local f = backOut(t)
        o.sx = o.from[1] + (a[3] - o.from[1]) * f
        o.sy = o.sx
      elseif kind == "rotate" then
        o.rot = o.from[1] + (a[3] - o.from[1]) * backOut(t)
      elseif kind == "call" then
        calls = calls + 1
      end
      if o.el + 1e-6 < d then return end
      left = o.el - d
      o.el = 0
      o.step = o.step % #o.seq + 1
      begin(o, o.seq[o.step])
      if left <= 0 then return end
    end
  end
  local dt = 1 / 60
  for _, o in ipairs(objs) do stepObj(o, dt) end
  local start = love.timer.getTime()
  for _ = 1, frames do
    for i = 1, #objs do stepObj(objs[i], dt) end
  end
  local ns = (love.timer.getTime() - start) * 1e9 / frames
  print(string.format("RESULT %d", ns))
  io.stderr:write("calls " .. calls .. "\n")
end

function love.run()
  local n, frames = 1000, 600
  for _, a in ipairs(arg) do
    local k, v = a:match("^(%w+)=(%d+)$")
    if k == "n" then n = tonumber(v) elseif k == "frames" then frames = tonumber(v) end
  end
  run(n, frames)
  return function() return 0 end
end
