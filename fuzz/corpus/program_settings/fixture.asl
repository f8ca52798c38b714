MorlavenPro = {
 MainFrame = { ShowCmd = 2, Rect = "10,10,5,5" },
 View = { RulerShow = true, GridSizeNew = 0, GridDivision = -3 },
 Slideshow = { ToolBarPos = { x = 3, y = 4 }, ToolBarPos = "3,4", ToolBarOpacity = 999 },
 Layouts = { A = { Name = "x", Docks = { Dock0 = { DockDir = 1, Bars = { BarState0 = { id = 5 } } } } } },
 Tool = { id = 1, Text = { Font = { FontHeight = -5.0 } } },
 Browse = { LastDisplayPath = "C:\\p" },
 Update = { VersionText = "1.2.3.4", LastUpdateDays = 739000 },
 Other = { Keep = 1.5 }
};
