Layout = { Dock0 = { DockDir = 2, DockSize = "5,6", SizeState = 0 } }
