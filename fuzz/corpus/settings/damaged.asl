Settings = {
	MainFrame = {
		ShowCmd = 3,
		Rect = "10,20,300,400",
		ThumbnailSize = "128,96",
		Position = " -5,+7",
		MDIMaximize = false
	},
	View = {
		GridColor = 16711680,
		MaxUndo  = = 