# The peer workload in Godot 3: N sprites, each with a Tween running an
# endless sequence of eased move, scale and rotate steps with a delay and a
# call-back; M idle frames with a fixed 1/60 s step; no drawing (server build).
# Prints ns per frame.
extends SceneTree

var n = 1000
var frames = 600
var done = 0
var calls = 0
var start = 0

func count_call():
	calls += 1

func _init():
	for a in OS.get_cmdline_args():
		if a.begins_with("n="):
			n = int(a.substr(2, a.length()))
		elif a.begins_with("frames="):
			frames = int(a.substr(7, a.length()))
	OS.low_processor_usage_mode = false
	for i in range(n):
		var s = Sprite.new()
		var x = float(i % 1024)
		var y = float(i % 768)
		s.position = Vector2(x, y)
		var t = Tween.new()
		t.repeat = true
		# One sequence: each step starts when the one before ends.
		var at = 0.0
		t.interpolate_property(s, "position", Vector2(x, y), Vector2(x + 20, y + 40), 0.3, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		at += 0.3
		t.interpolate_property(s, "scale", Vector2(1, 1), Vector2(1.2, 1.2), 0.2, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		at += 0.2
		t.interpolate_property(s, "rotation_degrees", 0.0, 15.0, 0.25, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		at += 0.25 + 0.1
		t.interpolate_callback(self, at, "count_call")
		t.interpolate_property(s, "position", Vector2(x + 20, y + 40), Vector2(x, y), 0.3, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		at += 0.3
		t.interpolate_property(s, "scale", Vector2(1.2, 1.2), Vector2(1, 1), 0.2, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		at += 0.2
		t.interpolate_property(s, "rotation_degrees", 15.0, 0.0, 0.25, Tween.TRANS_BACK, Tween.EASE_OUT, at)
		s.add_child(t)
		root.add_child(s)
		t.start()

func _idle(_delta):
	if done == 1:
		start = OS.get_ticks_usec()
	elif done == frames + 1:
		var us = OS.get_ticks_usec() - start
		print("RESULT %d" % int(us * 1000.0 / frames))
		printerr("calls %d" % calls)
		quit()
		return true
	done += 1
	return false
