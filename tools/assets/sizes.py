"""Pixel size of every picture. Hit tests are bounding boxes, so these sizes
are part of the gameplay: see README.md for why each one is what it is."""

FULL = (1024, 768)

SIZES = {
    # title screen
    "main_bg.png": FULL, "title_clean.png": (372, 164), "title_dust.png": (372, 164),
    "title_obj_1.png": (90, 80), "title_obj_2.png": (100, 100), "title_obj_3.png": (70, 110),
    "title_obj_4.png": (96, 72), "main_play.png": (160, 160), "videoBtn.png": (150, 110),
    "more-apps.png": (84, 84), "hand_1.png": (140, 150), "hand_2.png": (140, 150),
    "windowHand_1.png": (120, 140), "windowHand_2.png": (120, 140),
    # room selection and its pop-up
    "lvl_bg.png": FULL, "lock_1.png": (80, 92), "lock_2.png": (80, 92),
    "VidPop_Land_Bg.png": FULL, "VidPop_Por_Pop.png": (560, 380),
    "VidPop_Btn_1.png": (343, 125), "VidPop_Btn_2.png": (343, 125),
    # exit pop-up and settings panel
    "loading_LandScape_background.png": FULL, "exit_title_3_2.png": (380, 100),
    "exit_yes.png": (180, 90), "exit_more.png": (180, 90), "exit_no.png": (180, 90),
    "exit_LandsacpeBg.png": (700, 460), "NextBtn.png": (100, 100),
    # shared by the rooms
    "panel.png": (120, 150), "dustbin_1.png": (140, 170), "dustbin_2.png": (140, 170),
    "dustbin_front.png": (140, 170), "commonHint_arrow.png": (90, 300),
    "RoundHint.png": (300, 300), "HandHint.png": (120, 140),
    # tools
    "wallCleaner.png": (120, 180), "floor_tool_1_1.png": (150, 340), "wlding_1.png": (170, 170),
    "waterCan.png": (220, 190), "windowCleaner_1.png": (200, 340), "waterTool.png": (140, 320),
    "cleanerTool.png": (200, 300),
    # playground
    "play_bg.png": FULL, "playG_tools_1.png": (230, 250), "playG_tools_2.png": (280, 300),
    "playG_tools_3.png": (300, 300), "playG_tools_4.png": (140, 150), "play_crack.png": (90, 120),
    "Play_WallD_1.png": (110, 100), "Play_WallD_2.png": (130, 130), "Play_WallD_3.png": (120, 90),
    "Play_WallD_4.png": (100, 90), "Play_WallD_5.png": (120, 80), "Play_WallD_6.png": (150, 110),
    "play_flower_1.png": (70, 90), "play_flower_2.png": (70, 90),
    # washroom
    "wash_bg.png": FULL, "wash_set_1.png": (90, 120), "wash_set_2.png": (90, 120),
    "wash_WallD_1.png": (150, 140), "wash_WallD_2.png": (150, 140), "wash_waterD_1.png": (180, 80),
    "wash_crack_1.png": (110, 90), "wash_crack_2.png": (110, 110),
    # classroom
    "classBg.png": FULL, "class_wallD_1.png": (140, 80), "class_wallD_2.png": (140, 80),
    # bedroom
    "bed_bg.png": FULL, "bedsheet.png": (400, 190), "Water.png": (40, 60),
    # the stand-in host's cards
    "standin_advert.png": (600, 400), "standin_video.png": (600, 400), "standin_grownup.png": (800, 600),
    "standin_key.png": (100, 86), "standin_slot.png": (100, 120), "standin_close.png": (60, 60),
    # particle textures
    "particle_soft.png": (32, 32), "particle_star.png": (48, 48), "particle_bubble.png": (48, 48),
    "particle_smoke.png": (64, 64), "particle_drop.png": (24, 32), "particle_sparkle.png": (48, 48),
    "particle_party_star.png": (128, 128), "particle_confetti.png": (128, 128),
}

for i in range(1, 5):
    SIZES[f"lvl_icon_{i}.png"] = (300, 220)
    SIZES[f"lvl_bord_{i}.png"] = (120, 110)
    SIZES[f"Setting_{i}.png"] = (84, 84)
for n in ("dust", "web", "welding", "waterCan", "towel", "water", "spray", "veccum", "bedsheet"):
    SIZES[f"icon_{n}.png"] = (100, 100)
# Rubbish fills a 90 x 90 box (a finger 3 mm off its middle still takes it)
# wherever no other item's middle would come within 6 points of the box;
# a box is never smaller than it was (60 x 60).
for i in range(1, 9):
    SIZES[f"play_obj_{i}.png"] = (90, 90)
for i, size in enumerate(((90, 90), (90, 76), (60, 76), (60, 90), (90, 72), (90, 90), (90, 90), (90, 90)), 1):
    SIZES[f"wash_obj_{i}.png"] = size
for i in range(1, 8):
    SIZES[f"class_brushD_{i}.png"] = (100, 80)
    SIZES[f"bed_obj_{i}.png"] = (90, 90)
for i in range(1, 10):
    SIZES[f"class_obj_{i}.png"] = (90, 90)
# A piece and its place share a picture that is at least half as large
# again as the piece each way; chairs 3 and 4 stand 33 points apart.
for i in range(1, 5):
    SIZES[f"class_set_{i}.png"] = (64, 90)
for i in range(1, 4):
    SIZES[f"class_SparayD_{i}.png"] = (110, 90)
    SIZES[f"bed_waterD_{i}.png"] = (150, 70)
    SIZES[f"Water_Drop{i}_animation.png"] = (40, 60)
for i in (1, 2):
    SIZES[f"bed_wallD_{i}.png"] = (150, 140)
for i in (3, 4):
    SIZES[f"bed_wallD_{i}.png"] = (110, 100)
for i in range(1, 7):
    SIZES[f"bed-_toy_{i}.png"] = (90, 96)
