RecentFileList = {
	"C:\\one.png",
	"C:\\two.png" "C:\\three.png",
	"C:\\four.png"
};
