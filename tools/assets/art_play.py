"""Art: play."""
from svgkit import *  # noqa: F401,F403
