Layout = { Dock0 = { DockSize = "5,6", SizeState = 0, Bars = { B = { id = 9 } } }, Dock1 = { DockDir = 7, DockSize = "5;6", SizeState = 1 } }
