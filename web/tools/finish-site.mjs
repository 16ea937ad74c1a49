console.log("finish-site stub")
