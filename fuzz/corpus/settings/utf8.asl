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
		MaxUndo = 100,
		Zoom = 2.500000,
		Origin = "0.125000,1e3",
		Opacity = 128,
		Offset = -3,
		Count = -2147483648,
		InitialScreen = 2
	},
	Language = "Korean",
	LastFolder = "D:\\Photos \"2024\"",
	Layouts = {
		{ Width = 200 },
		{ Width = 300 }
	}
};
